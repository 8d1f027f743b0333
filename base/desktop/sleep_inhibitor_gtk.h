// A "sleep" inhibitor lock of logind on the system bus: while it is held the
// machine does not suspend. The lock is a file descriptor that logind hands
// out; closing it lets go. Asked for in the background: Hold returns at once
// and the lock arrives a moment later. Without logind (or without a system
// bus) there is no lock, one log line, and nothing else happens.
#pragma once

#include <memory>
#include <string>

#include "base/desktop/bus_link_gtk.h"

namespace desktop {

class SleepInhibitor {
 public:
  // why is shown by the system to whoever asks what keeps the machine awake.
  SleepInhibitor(std::string why, LogSink log);
  // Lets go of a lock it holds.
  ~SleepInhibitor();
  SleepInhibitor(const SleepInhibitor&) = delete;
  SleepInhibitor& operator=(const SleepInhibitor&) = delete;

  // Asks for the lock unless it is held or asked for; who names the program.
  void Hold(const std::string& who);
  // Lets go of the lock now; an answer still on its way is let go on arrival.
  void Release();
  // The lock is in hand.
  bool Held() const;

  struct Core;

 private:
  std::shared_ptr<Core> core_;
  BusLink bus_;
};

}  // namespace desktop
