// The progress bar's position and the "progress" report that follows each
// change of the whole percentage while downloading.
#pragma once

#include <cstdint>
#include <optional>

class ProgressTracker {
 public:
  struct Step {
    int barValue;                  // 0-100 (out-of-range values are not shown by the bar)
    std::optional<int> reportNow;  // the percentage to report, when it changed
  };

  Step Update(std::uint32_t done, std::uint32_t all, bool report);
  // The percentage last reported (0 before any); the "close" report sends it.
  int LastReported() const { return lastReported_; }

 private:
  int lastReported_ = 0;
};
