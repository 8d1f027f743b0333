// The progress page's status part: the bar, its text and the status line,
// and the "progress" report that follows the bar while the game downloads.
#pragma once

#include <cstdint>

#include "ui/main/progress_tracker.h"
#include "ui/main/status_text.h"

class DownloaderView;

class StatusPresenter {
 public:
  explicit StatusPresenter(DownloaderView& view) : view_(view) {}

  // Bar position from parts done of all; with report, a changed whole
  // percentage is reported as "progress". Nothing happens without a bar.
  void SetProgress(std::uint32_t done, std::uint32_t all, bool report);
  void Show(const StatusView& status);

  const ProgressTracker& Progress() const { return progress_; }

 private:
  DownloaderView& view_;
  ProgressTracker progress_;
};
