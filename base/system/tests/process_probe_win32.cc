// Started by the process tests: records its working folder and the arguments
// the C runtime split from its command line, as UTF-8, in the file named by
// BRAMBLE_PROBE_OUT (written beside, then renamed, so a reader sees all or nothing).
#include <windows.h>

#include <string>

#include "base/core/text.h"

int wmain(int argc, wchar_t** argv) {
  const wchar_t* out = _wgetenv(L"BRAMBLE_PROBE_OUT");
  if (!out) return 2;
  wchar_t folder[MAX_PATH];
  const DWORD length = ::GetCurrentDirectoryW(MAX_PATH, folder);
  std::string record = WideToUtf8(std::wstring_view(folder, length)) + "\n";
  record += std::to_string(argc - 1) + "\n";
  for (int i = 1; i < argc; ++i) record += "[" + WideToUtf8(argv[i]) + "]\n";
  const std::wstring part = std::wstring(out) + L".part";
  const HANDLE file =
      ::CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 3;
  DWORD written = 0;
  ::WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
  ::CloseHandle(file);
  return ::MoveFileExW(part.c_str(), out, MOVEFILE_REPLACE_EXISTING) ? 0 : 4;
}
