#include "base/desktop/sleep_lock_win32.h"

#include <windows.h>

#include <utility>

#include "base/core/win32_error.h"

namespace desktop {

SleepLock::SleepLock(LogSink log) : log_(std::move(log)) {}

SleepLock::~SleepLock() {
  (void)Release();  // nobody is left to tell
}

Outcome SleepLock::Hold() {
  if (held_) return Outcome::Ok();
  // The answer is the previous state; none at all means the system refused.
  if (::SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED) == 0) {
    Outcome refused = FromLastWin32Error("SetThreadExecutionState");
    if (!refusalLogged_ && log_) log_("no sleep lock: " + refused.message());
    refusalLogged_ = true;
    return refused;
  }
  held_ = true;
  return Outcome::Ok();
}

Outcome SleepLock::Release() {
  if (!held_) return Outcome::Ok();
  held_ = false;
  if (::SetThreadExecutionState(ES_CONTINUOUS) == 0) {
    return FromLastWin32Error("SetThreadExecutionState");
  }
  return Outcome::Ok();
}

}  // namespace desktop
