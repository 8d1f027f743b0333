#include <windows.h>

#include <cstdlib>
#include <string>

#include "app/crash/deliberate_crash.h"
#include "app/main/crash_on_request.h"
#include "base/core/window_class_win32.h"

namespace {

constexpr wchar_t kWindowClass[] = L"BrambleCrashOnRequest";
constexpr UINT_PTR kTimer = 1;

std::string g_kind;

// The crash comes from a window procedure: Windows (and Wine) swallow an
// exception raised in a timer's callback function, which would hide it.
LRESULT CALLBACK CrashWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kTimer) {
    ::KillTimer(hwnd, kTimer);
    CrashDeliberately(g_kind);
    return 0;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void ScheduleCrashOnRequest() {
  const char* kind = std::getenv("BRAMBLE_CRASH");
  if (!kind || !IsDeliberateCrashKind(kind)) return;
  g_kind = kind;
  // A window of the window thread: its timer fires a second from now, in the
  // thread's loop.
  const HWND window =
      CreateHiddenWindow(kWindowClass, CrashWindowProc, HiddenWindowKind::kMessageOnly);
  if (window) ::SetTimer(window, kTimer, 1000, nullptr);
}
