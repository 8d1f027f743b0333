// The download's progress on the window's task-bar button (ITaskbarList3).
// The button belongs to the window, so the window's native id is asked for at
// every update: the window may be made after the desktop services. COM is the
// calling thread's own when it has it, else set up here for as long as this
// object lives; made, used and ended on the window thread.
#pragma once

#include <memory>

#include "base/core/outcome.h"
#include "base/desktop/desktop_session.h"

namespace desktop {

class TaskbarProgress {
 public:
  TaskbarProgress(NativeWindowSource window, LogSink log);
  ~TaskbarProgress();
  TaskbarProgress(const TaskbarProgress&) = delete;
  TaskbarProgress& operator=(const TaskbarProgress&) = delete;

  // progress from 0 to 1 on the button; visible false takes the bar away.
  // Fails while the window has no native id or where the task bar is missing
  // (one log line for the latter).
  Outcome Show(double progress, bool visible);

  struct Core;

 private:
  NativeWindowSource window_;
  LogSink log_;
  std::unique_ptr<Core> core_;
  bool failureLogged_ = false;
};

}  // namespace desktop
