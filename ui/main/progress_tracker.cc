#include "ui/main/progress_tracker.h"

ProgressTracker::Step ProgressTracker::Update(std::uint32_t done, std::uint32_t all, bool report) {
  // A zero total gives an infinite or undefined quotient; show nothing then.
  const double x = all == 0 ? 0.0 : static_cast<double>(done) / static_cast<double>(all) * 100.0;
  const int whole = static_cast<int>(x);
  Step step{whole, std::nullopt};
  if (report && whole != lastReported_) {
    lastReported_ = whole;
    step.reportNow = whole;
  }
  return step;
}
