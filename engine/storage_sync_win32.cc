// FlushFileBuffers does for a file what fdatasync does on Linux: the file's
// data and what is needed to read it back reach the disk before it returns.
#include <windows.h>

#include "base/core/long_path_win32.h"
#include "engine/storage_sync.h"

namespace {

// The library keeps the files open while it writes: every sharing mode,
// or the open fails on the very files that matter.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE OpenForFlush(const std::filesystem::path& path, DWORD flags) {
  // FlushFileBuffers needs a handle with write access.
  return ::CreateFileW(LongWin32Path(path).c_str(), GENERIC_WRITE, kShareAll, nullptr,
                       OPEN_EXISTING, flags, nullptr);
}

}  // namespace

bool SyncFileData(const std::filesystem::path& file) {
  const HANDLE handle = OpenForFlush(file, FILE_ATTRIBUTE_NORMAL);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool flushed = ::FlushFileBuffers(handle) != 0;
  ::CloseHandle(handle);
  return flushed;
}

bool SyncFolderEntries(const std::filesystem::path& folder) {
  // NTFS writes a folder's entries through its journal, and flushing a
  // folder handle brings that journal to the disk. File systems without one
  // (FAT, some network shares) refuse the flush: there is nothing more this
  // program could do for them, and refusing every resume save would only
  // lose the whole download instead of the last pieces.
  const HANDLE handle = OpenForFlush(folder, FILE_FLAG_BACKUP_SEMANTICS);
  if (handle == INVALID_HANDLE_VALUE) return false;
  bool flushed = ::FlushFileBuffers(handle) != 0;
  if (!flushed) {
    const DWORD error = ::GetLastError();
    flushed = error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED ||
              error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_PARAMETER;
  }
  ::CloseHandle(handle);
  return flushed;
}
