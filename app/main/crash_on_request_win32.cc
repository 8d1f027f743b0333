#include <windows.h>

#include <cstdlib>
#include <string>

#include "app/crash/deliberate_crash.h"
#include "app/main/crash_on_request.h"

namespace {

std::string g_kind;

void CALLBACK CrashNow(HWND, UINT, UINT_PTR timer, DWORD) {
  ::KillTimer(nullptr, timer);
  CrashDeliberately(g_kind);
}

}  // namespace

void ScheduleCrashOnRequest() {
  const char* kind = std::getenv("BRAMBLE_CRASH");
  if (!kind || !IsDeliberateCrashKind(kind)) return;
  g_kind = kind;
  // A thread timer: the window thread's loop runs it a second from now.
  ::SetTimer(nullptr, 0, 1000, CrashNow);
}
