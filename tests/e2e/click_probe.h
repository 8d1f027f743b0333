// How quickly a window shows its answer to a click, read from the X server's
// pixels: the time from the button's release to the first change of a watched
// control's pixels. Clicks go through XTest on the probe's own connection, so
// no helper program's start-up is counted.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

typedef struct _XDisplay Display;

namespace e2e {

class ClickProbe {
 public:
  ClickProbe();
  ~ClickProbe();
  ClickProbe(const ClickProbe&) = delete;
  ClickProbe& operator=(const ClickProbe&) = delete;

  bool Ready() const { return display_ != nullptr; }

  // Puts the pointer on control (layout from skin) of window and waits for the
  // hover picture to settle, then clicks and waits up to deadline for the
  // watched control's pixels to change. The time that took, or nothing.
  std::optional<std::chrono::milliseconds> AnswerTime(
      unsigned long window, const std::filesystem::path& skin, const std::string& layout,
      const std::string& control, const std::string& watched, std::chrono::milliseconds deadline);

  // The same for a click the player takes back: the time from pressing the
  // button on control until it shows pressed; the pointer then slides off the
  // control before the button is released, so nothing is clicked.
  std::optional<std::chrono::milliseconds> PressTime(unsigned long window,
                                                     const std::filesystem::path& skin,
                                                     const std::string& layout,
                                                     const std::string& control,
                                                     std::chrono::milliseconds deadline);

 private:
  struct Target;
  std::optional<Target> Aim(unsigned long window, const std::filesystem::path& skin,
                            const std::string& layout, const std::string& control,
                            const std::string& watched);
  // Waits until the watched pixels stopped changing; their fingerprint.
  std::optional<std::size_t> Settle(const Target& target);
  std::optional<std::chrono::milliseconds> WaitForChange(const Target& target, std::size_t before,
                                                         std::chrono::milliseconds deadline);

  Display* display_ = nullptr;
};

}  // namespace e2e
