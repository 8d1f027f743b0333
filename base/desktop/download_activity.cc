#include "base/desktop/download_activity.h"

#include <cmath>

namespace desktop {

namespace {

constexpr double kProgressStep = 0.001;

bool MovesData(int state) {
  switch (state) {
    case torrent_state::kUnknown:  // just started: the first status comes within seconds
    case torrent_state::kCheckingFiles:
    case torrent_state::kDownloadingMetadata:
    case torrent_state::kDownloading:
    case torrent_state::kAllocating:
    case torrent_state::kCheckingResumeData:
      return true;
    default:
      return false;
  }
}

}  // namespace

void DownloadActivity::Observe(bool added, bool paused) {
  // A torrent leaves the session only with the process; a start seen once stays.
  added_ = added_ || added;
  paused_ = paused;
}

void DownloadActivity::ObserveStatus(int state, double progress) {
  state_ = state;
  progress_ = std::fmin(1.0, std::fmax(0.0, progress));
}

bool DownloadActivity::Finish() {
  const bool first = !finished_;
  finished_ = true;
  progress_ = 1.0;
  return first;
}

bool DownloadActivity::KeepsAwake() const {
  return added_ && !paused_ && !Ended() && MovesData(state_);
}

bool DownloadActivity::ShowsProgress() const {
  return added_ && !Ended();
}

bool PlayerLooksElsewhere(const WindowPresence& presence) {
  return presence.iconified || !presence.active;
}

bool ProgressSignalFilter::ShouldSend(const Update& next) {
  const bool changed = !sentAny_ || next.visible != last_.visible ||
                       (next.visible && std::fabs(next.progress - last_.progress) >= kProgressStep);
  // Nothing to say about a bar that was never shown.
  if (!sentAny_ && !next.visible) return false;
  if (!changed) return false;
  sentAny_ = true;
  last_ = next;
  return true;
}

}  // namespace desktop
