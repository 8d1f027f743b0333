// Stands in for bramble.exe in the loader's test package: records where and how it was started in
// "started" (its working folder, the number of arguments, then each argument, a line each, UTF-8)
// and ends.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>

#include "base/core/text.h"

namespace {

bool WriteWhole(const wchar_t* name, const std::string& text) {
  HANDLE file =
      CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool whole =
      WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
      written == text.size();
  CloseHandle(file);
  return whole;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
  folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::string text = WideToUtf8(folder) + "\n" + std::to_string(count > 0 ? count - 1 : 0) + "\n";
  for (int i = 1; i < count; ++i) text += WideToUtf8(arguments[i]) + "\n";
  LocalFree(arguments);
  // Whoever waits for "started" sees it whole or not at all.
  if (!WriteWhole(L"started.partial", text)) return 1;
  return MoveFileExW(L"started.partial", L"started", MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
