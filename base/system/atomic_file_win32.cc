#include <windows.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "base/core/long_path_win32.h"
#include "base/core/utf8_path.h"
#include "base/core/win32_error.h"
#include "base/core/write_all_win32.h"
#include "base/system/atomic_file.h"

namespace {

// The attributes a replaced file keeps; the rest (temporary, archive state)
// belong to the new content.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// A name beside target nobody else uses: the process, a counter and the clock
// make it, CREATE_NEW proves it.
HANDLE CreateTemporaryBeside(const std::filesystem::path& target, std::wstring& name) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring suffix = L".tmp-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                std::to_wstring(counter++) + L"-" +
                                std::to_wstring(::GetTickCount64() % 100000);
    name = LongWin32Path(target.parent_path() / (L"." + target.filename().wstring() + suffix));
    // Hidden, so Explorer never shows it, even for the moment it exists.
    const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  ::SetLastError(ERROR_FILE_EXISTS);
  return INVALID_HANDLE_VALUE;
}

}  // namespace

Outcome ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                              std::optional<std::filesystem::perms> permissions) {
  const std::wstring targetName = LongWin32Path(target);
  const DWORD existing = ::GetFileAttributesW(targetName.c_str());
  const bool exists = existing != INVALID_FILE_ATTRIBUTES;
  // Windows refuses to replace a read-only file (Wine does not): say so before
  // anything is written, the same on both.
  if (exists && (existing & FILE_ATTRIBUTE_READONLY) && !(existing & FILE_ATTRIBUTE_DIRECTORY))
    return FromWin32Error("cannot rename over the read-only " + PathToUtf8(target),
                          ERROR_ACCESS_DENIED);
  // Windows keeps no mode bits: the one that maps is the owner's write permission.
  DWORD attributes = exists ? existing & kKeptAttributes : 0;
  if (permissions) {
    if ((*permissions & std::filesystem::perms::owner_write) == std::filesystem::perms::none)
      attributes |= FILE_ATTRIBUTE_READONLY;
    else
      attributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
  }
  if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;

  std::wstring temp;
  const HANDLE file = CreateTemporaryBeside(target, temp);
  if (file == INVALID_HANDLE_VALUE)
    return FromLastWin32Error("cannot create a file beside " + PathToUtf8(target));
  Outcome status = WriteAll(file, bytes);
  if (status && !::FlushFileBuffers(file)) status = FromLastWin32Error("FlushFileBuffers");
  if (!::CloseHandle(file) && status) status = FromLastWin32Error("CloseHandle");
  // A read-only temporary could not take the target's place; the mark is set
  // once the content is in place.
  const DWORD readOnly = attributes & FILE_ATTRIBUTE_READONLY;
  const DWORD writable = attributes & ~readOnly;
  if (status && !::SetFileAttributesW(temp.c_str(), writable ? writable : FILE_ATTRIBUTE_NORMAL))
    status = FromLastWin32Error("SetFileAttributesW");
  if (status) {
    // ReplaceFileW keeps what belongs to the target (its security, its creation
    // time); a missing target is a plain move.
    const bool replaced = exists && !(existing & FILE_ATTRIBUTE_DIRECTORY) &&
                          ::ReplaceFileW(targetName.c_str(), temp.c_str(), nullptr,
                                         REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    if (!replaced && !::MoveFileExW(temp.c_str(), targetName.c_str(),
                                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      status = FromLastWin32Error("cannot rename over " + PathToUtf8(target));
  }
  if (!status) {
    ::DeleteFileW(temp.c_str());
    return status;
  }
  if (readOnly) ::SetFileAttributesW(targetName.c_str(), attributes);
  return status;
}
