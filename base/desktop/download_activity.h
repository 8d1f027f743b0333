// What the desktop around the window should know about the download, decided
// from the engine's news alone (no bus, no display): whether the machine must
// stay awake, whether docks show a progress bar, and whether the player, who
// is looking elsewhere, is told that the game is ready.
#pragma once

#include "base/core/torrent_state.h"

namespace desktop {

// How the window stands on the desktop when the download finishes.
struct WindowPresence {
  bool iconified = false;
  bool active = true;
};

class DownloadActivity {
 public:
  // The engine's view read on the window thread: the torrent is in the session
  // (started) and whether it is paused.
  void Observe(bool added, bool paused);
  // A status record: the torrent's state and its progress (0..1).
  void ObserveStatus(int state, double progress);
  // The engine reported the torrent finished. True the first time only.
  bool Finish();
  // The torrent stopped on an error.
  void Fail() { failed_ = true; }
  // The window is closing (close button, session end, start of the game).
  void Close() { closing_ = true; }

  // The machine must not sleep: started, not paused, not ended, and the
  // torrent downloads or checks its data.
  bool KeepsAwake() const;
  // Docks show the download's progress: started and not ended (paused too).
  bool ShowsProgress() const;
  double Progress() const { return progress_; }

 private:
  bool Ended() const { return finished_ || failed_ || closing_; }

  bool added_ = false;
  bool paused_ = false;
  int state_ = torrent_state::kUnknown;
  double progress_ = 0.0;
  bool finished_ = false;
  bool failed_ = false;
  bool closing_ = false;
};

// A finished download is worth a notification only when the player does not
// see the window: it is minimised or another window is active.
bool PlayerLooksElsewhere(const WindowPresence& presence);

// Which progress updates are worth a signal: a change of visibility, or a
// move of at least a thousandth while visible.
class ProgressSignalFilter {
 public:
  struct Update {
    double progress;
    bool visible;
  };
  // The update to send now, or false when the last one sent still holds.
  bool ShouldSend(const Update& next);

 private:
  bool sentAny_ = false;
  Update last_{0.0, false};
};

}  // namespace desktop
