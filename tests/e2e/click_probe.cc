#include "tests/e2e/click_probe.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <functional>
#include <string_view>
#include <thread>

#include "tools/desktop_driver/desktop_session.h"

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct Area {
  int x = 0, y = 0, width = 0, height = 0;
};

// A fingerprint of what the screen shows in area (no compositor: the root
// window's pixels are the screen's).
std::optional<std::size_t> Picture(Display* display, const Area& area) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y,
                            static_cast<unsigned>(area.width), static_cast<unsigned>(area.height),
                            AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * image->height;
  const std::size_t hash = std::hash<std::string_view>{}(std::string_view(image->data, bytes));
  XDestroyImage(image);
  return hash;
}

// Windows come and go between listing them and asking about them.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

ClickProbe::ClickProbe() {
  display_ = XOpenDisplay(nullptr);
  if (display_) XSetErrorHandler(IgnoreXError);
}

ClickProbe::~ClickProbe() {
  if (display_) XCloseDisplay(display_);
}

struct ClickProbe::Target {
  int x = 0, y = 0;  // the pointer's place, on the screen
  Area watched;
  int awayX = 0, awayY = 0;  // a place of the window outside every control
};

std::optional<ClickProbe::Target> ClickProbe::Aim(unsigned long window,
                                                  const std::filesystem::path& skin,
                                                  const std::string& layout,
                                                  const std::string& control,
                                                  const std::string& watched) {
  if (!display_) return std::nullopt;
  int originX = 0, originY = 0;
  Window child = 0;
  if (!XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &originX,
                             &originY, &child))
    return std::nullopt;
  const auto centre = ControlCentre(skin, layout, control);
  const auto rect = ControlRect(skin, layout, watched);
  const auto own = ControlRect(skin, layout, control);
  if (!centre || !rect || !own) return std::nullopt;
  Target target;
  target.x = originX + centre->x;
  target.y = originY + centre->y;
  target.watched = Area{originX + rect->left, originY + rect->top, rect->right - rect->left,
                        rect->bottom - rect->top};
  // Straight below the control, past its bottom edge.
  target.awayX = target.x;
  target.awayY = originY + own->bottom + 20;
  XTestFakeMotionEvent(display_, -1, target.x, target.y, CurrentTime);
  XSync(display_, False);
  return target;
}

std::optional<std::size_t> ClickProbe::Settle(const Target& target) {
  // The hover picture first; a window that does not paint at all settles too,
  // and then fails when the answer does not come.
  auto last = Picture(display_, target.watched);
  auto stableSince = Clock::now();
  const auto settleEnd = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() - stableSince < milliseconds(300) && Clock::now() < settleEnd) {
    std::this_thread::sleep_for(milliseconds(10));
    auto now = Picture(display_, target.watched);
    if (now != last) {
      last = now;
      stableSince = Clock::now();
    }
  }
  return last;
}

std::optional<milliseconds> ClickProbe::WaitForChange(const Target& target, std::size_t before,
                                                      milliseconds deadline) {
  const auto start = Clock::now();
  while (Clock::now() - start < deadline) {
    auto now = Picture(display_, target.watched);
    if (now && *now != before)
      return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    std::this_thread::sleep_for(milliseconds(5));
  }
  return std::nullopt;
}

std::optional<milliseconds> ClickProbe::AnswerTime(
    unsigned long window, const std::filesystem::path& skin, const std::string& layout,
    const std::string& control, const std::string& watched, milliseconds deadline) {
  const auto target = Aim(window, skin, layout, control, watched);
  if (!target) return std::nullopt;
  const auto before = Settle(*target);
  if (!before) return std::nullopt;
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
  return WaitForChange(*target, *before, deadline);
}

std::optional<milliseconds> ClickProbe::PressTime(unsigned long window,
                                                  const std::filesystem::path& skin,
                                                  const std::string& layout,
                                                  const std::string& control,
                                                  milliseconds deadline) {
  const auto target = Aim(window, skin, layout, control, control);
  if (!target) return std::nullopt;
  const auto before = Settle(*target);
  if (!before) return std::nullopt;
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XSync(display_, False);
  const auto answer = WaitForChange(*target, *before, deadline);
  XTestFakeMotionEvent(display_, -1, target->awayX, target->awayY, CurrentTime);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
  return answer;
}

}  // namespace e2e
