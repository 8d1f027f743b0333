// Helpers for Win32 window tests under Wine on the test's X server: pumping the
// window thread's messages while waiting, X's view of a window (xdotool), its
// pixels on screen (ImageMagick's import), and a window class that shows any
// layout of the real skin archive. xdotool and import are Linux programs; Wine
// starts them from a Unix path like any other program.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/core/text.h"
#include "base/core/utf8_path.h"
#include "ui/toolkit/missing_control.h"
#include "ui/toolkit/skin_window_win32.h"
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

inline void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
  auto end = std::chrono::steady_clock::now() + deadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return done();
    PumpMessages();
    Sleep(5);
  }
  return true;
}

inline void PumpFor(std::chrono::milliseconds time) {
  PumpUntil([] { return false; }, time);
}

// Wine's own way to start a Linux program: the argument vector in the Unix
// encoding; with wait, the program's exit code. Null outside Wine.
using UnixSpawn = long (*)(char* const* argv, int wait);
inline UnixSpawn WineUnixSpawn() {
  static const auto spawn = reinterpret_cast<UnixSpawn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "__wine_unix_spawnvp")));
  return spawn;
}

// Runs a Unix shell command line, waiting for it or not; its exit code when
// waited for, -1 when it cannot start.
inline int ShellUnix(const std::string& command, bool wait) {
  UnixSpawn spawn = WineUnixSpawn();
  if (!spawn) return -1;
  std::string shell = "/bin/sh", flag = "-c", line = command;
  char* argv[] = {shell.data(), flag.data(), line.data(), nullptr};
  return static_cast<int>(spawn(argv, wait ? 1 : 0));
}

// Runs the command and waits for it (not pumping meanwhile); its exit code.
inline int RunUnix(const std::string& command) {
  return ShellUnix(command, true);
}

// A scratch file of this test program under /tmp, by its Unix and its Wine name.
inline std::string UnixScratch(const std::string& name) {
  return "/tmp/bramble-wingui-" + std::to_string(GetCurrentProcessId()) + "-" + name;
}
inline std::filesystem::path WineName(const std::string& unixPath) {
  return PathFromUtf8("Z:" + unixPath);
}

inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs xdotool and waits for it; the window thread is not pumped meanwhile, so
// only use it for input that the window may handle afterwards.
inline int Xdotool(const std::string& args) {
  return RunUnix("timeout 15 xdotool " + args + " >/dev/null 2>&1");
}

// Runs xdotool in the background, so the test can pump while it acts.
inline void XdotoolAsync(const std::string& args) {
  ShellUnix("timeout 15 xdotool " + args + " >/dev/null 2>&1", false);
}

// The window's place as the X server has it, found by its title.
inline bool XGeometry(const std::string& title, toolkit::Rect* where) {
  std::string out = UnixScratch("geometry.txt");
  if (RunUnix("timeout 15 xdotool search --limit 1 --name '^" + title +
              "$' getwindowgeometry --shell > " + out) != 0) {
    return false;
  }
  std::string text = ReadAll(WineName(out));
  std::remove(out.c_str());
  auto value = [&](const std::string& key) {
    auto at = text.find(key + "=");
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size() + 1);
  };
  int x = value("X"), y = value("Y"), w = value("WIDTH"), h = value("HEIGHT");
  if (w <= 0 || h <= 0) return false;
  *where = {x, y, x + w, y + h};
  return true;
}

struct Rgb {
  int r, g, b;
};

// Pixels as the X server shows them (screen coordinates).
class Screen {
 public:
  Screen(int x, int y, int w, int h) : x_(x), y_(y), w_(w), h_(h) {
    std::string out = UnixScratch("screen.rgb");
    std::string geometry = std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) +
                           "+" + std::to_string(y);
    if (RunUnix("import -window root -crop " + geometry + " +repage -depth 8 rgb:" + out) == 0) {
      pixels_ = ReadAll(WineName(out));
    }
    std::remove(out.c_str());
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

// Shows the window at x, y and waits until X has it there, painted; returns
// where X has it.
inline toolkit::Rect ShowAt(toolkit::SkinWindow& window, const std::string& title, int x, int y) {
  window.MoveWindow(x, y);
  window.ShowWindow();
  toolkit::Rect at;
  PumpUntil([&] { return XGeometry(title, &at) && at.left == x && at.top == y; },
            std::chrono::seconds(10));
  PumpFor(std::chrono::milliseconds(300));
  return at;
}

inline std::string Point(int x, int y) {
  return std::to_string(x) + " " + std::to_string(y);
}

class GuiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(WineUnixSpawn()) << "these tests drive Wine's X display and need Wine";
    ASSERT_TRUE(toolkit::Initialize());
    std::filesystem::path archive = PathFromUtf8(BRAMBLE_SKIN_ARCHIVE_PATH);
    toolkit::SetResourcePath(archive.parent_path());
    toolkit::SetResourceZip(PathToUtf8(archive.filename()));
  }
  void TearDown() override {
    Xdotool("mousemove 1200 1000");
    PumpFor(std::chrono::milliseconds(50));
  }
};

}  // namespace guitest
