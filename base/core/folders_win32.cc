#include <windows.h>

#include <string>

#include "base/core/folders.h"
#include "base/core/folders_platform.h"
#include "base/core/long_path_win32.h"
#include "base/core/text.h"

std::string ExecutablePath() {
  // Long paths (\\?\...) can exceed MAX_PATH: grow until the name fits.
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) {
      buffer.resize(n);
      return WideToUtf8(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

void MakeFolderIfMissing(const std::string& path) {
  const std::wstring wide = LongWin32Path(path);
  if (::GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES) {
    ::CreateDirectoryW(wide.c_str(), nullptr);
  }
}

bool CanWriteTo(const std::filesystem::path& folder) {
  // Windows has no access() for folders that answers for ACLs; creating and
  // removing a file is the question asked directly.
  const std::filesystem::path probe = folder / L".bramble-write-probe";
  const HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_FILE_EXISTS;
  ::CloseHandle(file);
  return true;
}
