// A stand-in for the downloader's start-up on Windows, for the crash reporter's
// tests only: installs the guard exactly as the downloader does, writes the
// start banner, shows a small window and then does what its argument asks:
//   segv | throw | oom | abort | overflow | thread | thread-overflow |
//   plain-thread-overflow   crash that way (deliberate_crash.h)
//   idle                    stay open until the window is closed (WM_CLOSE)
// CRASH_VICTIM_UPLOAD_URL replaces the configured upload address.
#include <windows.h>
// After windows.h: it needs its types.
#include <shellapi.h>

#include <cstdint>
#include <string>

#include "app/crash/crash_guard.h"
#include "app/crash/deliberate_crash.h"
#include "app/crash/tests/victim_start.h"
#include "base/core/text.h"
#include "base/log/log_file.h"

namespace {

// Posted to the thread, not the window: the crash happens in the program's own
// loop, not inside a window procedure the system called.
constexpr UINT kActMessage = WM_APP + 1;
constexpr int kWidth = 320;
constexpr int kHeight = 200;

bool g_shown = false;

LRESULT CALLBACK OnWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(window, &paint);
      // A flat colour the tests look for in the screenshot.
      HBRUSH red = ::CreateSolidBrush(RGB(204, 26, 26));
      RECT client;
      ::GetClientRect(window, &client);
      ::FillRect(dc, &client, red);
      ::DeleteObject(red);
      ::EndPaint(window, &paint);
      ::GdiFlush();
      if (!g_shown) {
        g_shown = true;
        ::PostThreadMessageW(::GetCurrentThreadId(), kActMessage, 0, 0);
      }
      return 0;
    }
    case WM_CLOSE:
      // A request to close, never a crash.
      CLogFile::Instance().Write("close requested\r\n");
      ::DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(window, message, wparam, lparam);
  }
}

HWND ShowVictimWindow(HINSTANCE instance) {
  WNDCLASSW kind = {};
  kind.lpfnWndProc = OnWindowMessage;
  kind.hInstance = instance;
  kind.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  kind.lpszClassName = L"CrashVictim";
  ::RegisterClassW(&kind);
  RECT frame = {0, 0, kWidth, kHeight};
  ::AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
  HWND window = ::CreateWindowExW(0, kind.lpszClassName, L"crash victim", WS_OVERLAPPEDWINDOW, 40,
                                  40, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                  nullptr, instance, nullptr);
  ::ShowWindow(window, SW_SHOWNORMAL);
  ::UpdateWindow(window);
  return window;
}

std::string FirstArgument() {
  int count = 0;
  wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::string first = count > 1 ? WideToUtf8(arguments[1]) : "idle";
  ::LocalFree(arguments);
  return first;
}

std::wstring Environment(const wchar_t* name) {
  wchar_t value[2048];
  const DWORD length = ::GetEnvironmentVariableW(name, value, 2048);
  return length > 0 && length < 2048 ? std::wstring(value, length) : std::wstring();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  const std::string action = FirstArgument();
  const std::string url = WideToUtf8(Environment(L"CRASH_VICTIM_UPLOAD_URL"));
  if (!StartLikeTheDownloader(url.empty() ? nullptr : url.c_str())) return 1;

  HWND window = ShowVictimWindow(instance);
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.hwnd == nullptr && message.message == kActMessage) {
      SetCrashGuardWindow(static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(window)));
      CLogFile::Instance().Write("window shown\r\n");
      CrashDeliberately(action);
      continue;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }

  EndLikeTheDownloader();
  return 0;
}
