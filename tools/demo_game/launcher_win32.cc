// The demo game's launcher on Windows: records each start in launched.txt
// beside itself ("launched <UTC time> pid <N>"), as the POSIX script does, and
// ends. It has no window: the downloader's "开始游戏" is what is shown.
#include <windows.h>

#include <cstdio>
#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  std::wstring self(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    if (length == 0) return 1;
    if (length < self.size()) {
      self.resize(length);
      break;
    }
    self.resize(self.size() * 2);
  }
  const std::wstring record = self.substr(0, self.find_last_of(L'\\') + 1) + L"launched.txt";
  SYSTEMTIME now{};
  ::GetSystemTime(&now);
  char line[96];
  std::snprintf(line, sizeof line, "launched %04u-%02u-%02uT%02u:%02u:%02uZ pid %lu\n", now.wYear,
                now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, ::GetCurrentProcessId());
  const HANDLE file = ::CreateFileW(record.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  const std::string text = line;
  const bool whole =
      ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
      written == text.size();
  ::CloseHandle(file);
  return whole ? 0 : 1;
}
