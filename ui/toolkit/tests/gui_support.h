// Helpers for tests on the test's X display, whichever host draws the window:
// pumping while waiting, reading screen pixels, driving the pointer and keys
// with xdotool, and a window class that shows any layout of the real skin
// archive. What differs by platform is behind gui_driver.h.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/core/utf8_path.h"
#include "ui/toolkit/missing_control.h"
#include "ui/toolkit/skin_window.h"
#include "ui/toolkit/tests/gui_driver.h"
#include "ui/toolkit/toolkit.h"

namespace guitest {

// In these tests a window asking for a control its layout lacks fails the
// test instead of carrying on with null.
inline const bool kMissingControlsFail = [] {
  toolkit::SetMissingControlHandler([](std::string_view layout, std::string_view name) {
    ADD_FAILURE() << layout << " has no control named " << name;
  });
  return true;
}();

inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
  auto end = std::chrono::steady_clock::now() + deadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return done();
    PumpPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

inline void PumpFor(std::chrono::milliseconds time) {
  PumpUntil([] { return false; }, time);
}

// Runs xdotool and waits for it; the window thread is not pumped meanwhile, so
// only use it for input that the window may handle afterwards.
inline int Xdotool(const std::string& args) {
  return RunTool("timeout 15 xdotool " + args + " >/dev/null 2>&1", true);
}

// Runs xdotool in the background, so the test can pump while it acts.
inline void XdotoolAsync(const std::string& args) {
  RunTool("timeout 15 xdotool " + args + " >/dev/null 2>&1", false);
}

inline std::string Point(int x, int y) {
  return std::to_string(x) + " " + std::to_string(y);
}

struct Rgb {
  int r, g, b;
};

// Pixels as the X server shows them (screen coordinates).
class Screen {
 public:
  Screen(int x, int y, int w, int h) : x_(x), y_(y), w_(w), h_(h) {
    pixels_ = ScreenPixels(x, y, w, h);
  }
  bool Ok() const { return pixels_.size() == static_cast<std::size_t>(w_) * h_ * 3; }
  Rgb At(int x, int y) const {
    std::size_t at = (static_cast<std::size_t>(y - y_) * w_ + (x - x_)) * 3;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(pixels_[at + i]); };
    return {byte(0), byte(1), byte(2)};
  }
  // Pixels in the rectangle within tolerance of color.
  int Count(int left, int top, int right, int bottom, Rgb color, int tolerance) const {
    int n = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        Rgb p = At(x, y);
        if (std::abs(p.r - color.r) <= tolerance && std::abs(p.g - color.g) <= tolerance &&
            std::abs(p.b - color.b) <= tolerance) {
          ++n;
        }
      }
    }
    return n;
  }

 private:
  int x_, y_, w_, h_;
  std::string pixels_;
};

// A window on any layout of the skin, with its notifications recorded.
class LayoutWindow : public toolkit::SkinWindow {
 public:
  explicit LayoutWindow(std::string layout) : layout_(std::move(layout)) {}
  std::string GetWindowClassName() const override { return "_TEST_"; }
  std::string GetSkinFile() const override { return layout_; }
  void Notify(const toolkit::Notification& n) override {
    if (n.sender) notes.push_back(n.type + ":" + n.sender->Name());
    toolkit::SkinWindow::Notify(n);
  }
  void OnCloseRequest() override {
    ++closeRequests;
    if (closeOnRequest) Close(closeResult);
  }
  void OnFinalMessage() override { ++finalMessages; }

  std::vector<std::string> notes;
  int closeRequests = 0;
  bool closeOnRequest = true;
  int closeResult = 0;
  int finalMessages = 0;

 private:
  std::string layout_;
};

inline int CountNotes(const LayoutWindow& window, const std::string& note) {
  int n = 0;
  for (const auto& seen : window.notes) n += seen == note;
  return n;
}

// Shows the window where it was placed and waits until X has it, painted;
// returns where X has it.
inline toolkit::Rect Show(toolkit::SkinWindow& window, const std::string& title) {
  window.ShowWindow();
  toolkit::Rect at;
  PumpUntil([&] { return OnScreen(window, title, &at); }, std::chrono::seconds(10));
  PumpFor(std::chrono::milliseconds(200));
  OnScreen(window, title, &at);
  return at;
}

// Shows the window at x, y and waits until X has it there, painted; returns
// where X has it.
inline toolkit::Rect ShowAt(toolkit::SkinWindow& window, const std::string& title, int x, int y) {
  window.MoveWindow(x, y);
  window.ShowWindow();
  toolkit::Rect at;
  PumpUntil([&] { return OnScreen(window, title, &at) && at.left == x && at.top == y; },
            std::chrono::seconds(10));
  PumpFor(std::chrono::milliseconds(300));
  return at;
}

class GuiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string unavailable = DisplayUnavailable();
    ASSERT_TRUE(unavailable.empty()) << unavailable;
    ASSERT_TRUE(toolkit::Initialize()) << "no X display (DISPLAY unset?)";
    std::filesystem::path archive = PathFromUtf8(BRAMBLE_SKIN_ARCHIVE_PATH);
    toolkit::SetResourcePath(archive.parent_path());
    toolkit::SetResourceZip(PathToUtf8(archive.filename()));
  }
  void TearDown() override {
    Xdotool("mousemove 1200 1000");
    PumpFor(std::chrono::milliseconds(50));
  }
};

// The suites' fixtures, one type wherever their cases are written.
class WindowGuiTest : public GuiTest {};
class ModalGuiTest : public GuiTest {};
class CustomControlGuiTest : public GuiTest {};

}  // namespace guitest
