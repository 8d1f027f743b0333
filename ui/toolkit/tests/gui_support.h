// Helpers for tests on a real X display: pumping the GTK loop while waiting,
// reading screen pixels, driving the pointer with xdotool, and a window class
// that shows any layout of the real skin archive.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ui/toolkit/missing_control.h"
#include "ui/toolkit/skin_window_gtk.h"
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
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    g_usleep(5000);
  }
  return true;
}

inline void PumpFor(std::chrono::milliseconds time) {
  PumpUntil([] { return false; }, time);
}

struct Rgb {
  int r, g, b;
};

// Pixels as the X server shows them (root window coordinates).
class Screen {
 public:
  Screen(int x, int y, int w, int h) : x_(x), y_(y) {
    gdk_display_sync(gdk_display_get_default());
    pixels_ = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, w, h);
  }
  ~Screen() {
    if (pixels_) g_object_unref(pixels_);
  }
  bool Ok() const { return pixels_ != nullptr; }
  Rgb At(int x, int y) const {
    x -= x_;
    y -= y_;
    const guchar* p = gdk_pixbuf_get_pixels(pixels_) + y * gdk_pixbuf_get_rowstride(pixels_) +
                      x * gdk_pixbuf_get_n_channels(pixels_);
    return {p[0], p[1], p[2]};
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
  int x_, y_;
  GdkPixbuf* pixels_ = nullptr;
};

// Runs xdotool and waits for it; the window thread is not pumped meanwhile, so
// only use it for input that GTK may handle afterwards.
inline int Xdotool(const std::string& args) {
  return std::system(("timeout 15 xdotool " + args + " >/dev/null 2>&1").c_str());
}

// Runs xdotool in the background, so the test can pump the loop while it acts.
inline void XdotoolAsync(const std::string& args) {
  std::system(("(timeout 15 xdotool " + args + " >/dev/null 2>&1 &)").c_str());
}

// Screen origin of a window, asked from the X server.
inline toolkit::Rect Origin(toolkit::SkinWindow& window) {
  int x = 0, y = 0;
  gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(toolkit::GtkHandle(window))), &x, &y);
  auto size = window.Document()->PlacedSize();
  return {x, y, x + size.cx, y + size.cy};
}

// A window on any layout of the skin, with its clicks counted.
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

// Shows the window at x, y and waits until it is mapped and painted.
inline void ShowAt(toolkit::SkinWindow& window, int x, int y) {
  window.MoveWindow(x, y);
  window.ShowWindow();
  PumpUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(toolkit::GtkHandle(window))); },
            std::chrono::seconds(5));
  PumpUntil([&] { return Origin(window).left == x && Origin(window).top == y; },
            std::chrono::seconds(2));
  PumpFor(std::chrono::milliseconds(300));
}

class GuiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(toolkit::Initialize()) << "no X display (DISPLAY unset?)";
    std::filesystem::path archive = BRAMBLE_SKIN_ARCHIVE_PATH;
    toolkit::SetResourcePath(archive.parent_path());
    toolkit::SetResourceZip(archive.filename().string());
  }
  void TearDown() override {
    Xdotool("mousemove 1200 1000");
    PumpFor(std::chrono::milliseconds(50));
  }
};

}  // namespace guitest
