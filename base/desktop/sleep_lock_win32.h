// The sleep lock of this platform: the calling thread's execution state with
// ES_SYSTEM_REQUIRED held continuously, so the machine does not go to sleep
// on its own while it is held. The state belongs to the thread that set it and
// ends with that thread, so one thread holds and lets go (the window thread,
// which lives as long as the window). Where the system refuses, one log line.
#pragma once

#include "base/core/outcome.h"
#include "base/desktop/desktop_session.h"

namespace desktop {

class SleepLock {
 public:
  explicit SleepLock(LogSink log);
  // Lets go of a lock it holds.
  ~SleepLock();
  SleepLock(const SleepLock&) = delete;
  SleepLock& operator=(const SleepLock&) = delete;

  // Takes the lock unless it is held.
  Outcome Hold();
  // Lets go of the lock unless it is free.
  Outcome Release();
  bool Held() const { return held_; }

 private:
  LogSink log_;
  bool held_ = false;
  bool refusalLogged_ = false;
};

}  // namespace desktop
