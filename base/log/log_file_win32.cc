#include <windows.h>

#include <string>

#include "base/core/long_path_win32.h"
#include "base/log/log_file.h"  // IWYU pragma: associated

namespace {

// The HANDLE a NativeHandle carries: the interface keeps it as an integer
// wide enough for a pointer.
HANDLE AsHandle(NativeHandle handle) {
  return reinterpret_cast<HANDLE>(handle);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace

LogTime CLogFile::LocalNow() {
  SYSTEMTIME local;
  ::GetLocalTime(&local);
  return LogTime{local.wYear,   local.wMonth,  local.wDay,         local.wHour,
                 local.wMinute, local.wSecond, local.wMilliseconds};
}

NativeHandle CLogFile::OpenForAppend(const std::filesystem::path& path) {
  // Appending only: every write lands at the end of the file, whoever else has
  // it open. Readers and another run of the same day may share the file, as they
  // can on the other platforms.
  const HANDLE file = ::CreateFileW(LongWin32Path(path).c_str(), FILE_APPEND_DATA,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return kNoNativeHandle;
  return reinterpret_cast<NativeHandle>(file);
}

void CLogFile::CloseFile(NativeHandle file) {
  ::CloseHandle(AsHandle(file));
}

void CLogFile::Append(NativeHandle file, std::string_view bytes) {
  const HANDLE handle = AsHandle(file);
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
    if (!::WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0) return;
    bytes.remove_prefix(written);
  }
}
