// Driving real windows on the test's X server: finding them by title, clicking
// a named control of a skin layout at its computed place, pressing keys and
// asking a window to close the way a window manager does.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ui/toolkit/geometry.h"

namespace e2e {

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// Runs a shell command; its standard output, or nothing when it failed.
std::optional<std::string> Capture(const std::string& command);

// The first visible window whose title is exactly title, waiting up to deadline.
std::optional<unsigned long> FindWindow(const std::string& title,
                                        std::chrono::milliseconds deadline);
bool WindowExists(const std::string& title);
// Top-left corner of the window on the screen.
std::optional<ScreenPoint> WindowOrigin(unsigned long window);

// Top-level windows of the display, bottom first (with no window manager
// running, the programs' own windows are the root's children).
std::vector<unsigned long> StackingOrder();

void ClickAt(ScreenPoint point);
void PressKey(unsigned long window, const std::string& key);
// A WM_DELETE_WINDOW request, as a window manager sends for Alt+F4.
bool RequestClose(unsigned long window);

// Where a named control of a layout inside the skin archive sits, relative to
// the window's top-left corner, with the window at its layout size.
std::optional<toolkit::Rect> ControlRect(const std::filesystem::path& skin,
                                         const std::string& layout, const std::string& control);

// The centre of a named control of a layout inside the skin archive, relative
// to the window's top-left corner, with the window at its layout size.
std::optional<ScreenPoint> ControlCentre(const std::filesystem::path& skin,
                                         const std::string& layout, const std::string& control);

// Clicks the named control of the window titled title (layout from skin).
bool ClickControl(const std::string& title, const std::filesystem::path& skin,
                  const std::string& layout, const std::string& control);

}  // namespace e2e
