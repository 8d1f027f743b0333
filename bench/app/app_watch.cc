// app_watch: what the person in front of the screen sees, timed. Reads the X
// server's pixels instead of trusting the program's own account of itself.
//
//   app_watch window TITLE SECONDS
//     mapped T    a viewable top-level window titled TITLE exists
//     painted T   its pixels are no longer one flat colour (first paint)
//     settled T   the last change before 3 s without change (page drawn)
//   app_watch click SKIN LAYOUT TITLE CONTROL WATCH SECONDS
//     clicks CONTROL, then reports each change of the WATCH control's pixels:
//     clicked T, then "change N T AGREE" per distinct picture, until SECONDS
//     pass or two changes were seen. AGREE is how many columns from the left
//     the picture shares with the last one seen a while later: two texts that
//     begin alike agree further than two that do not, which tells a status
//     line from the label before it when both were drawn in one frame.
// T is the wall clock (seconds since the epoch, ns resolution), so that a
// script can set it against `date +%s.%N`. Exit code 1 when nothing was seen.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/archive/package_archive.h"
#include "tools/desktop_driver/desktop_session.h"
#include "ui/toolkit/layout_document.h"

namespace {

using Clock = std::chrono::steady_clock;

double WallNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void Say(const char* what, double at) {
  std::printf("%s %.3f\n", what, at);
  std::fflush(stdout);
}

struct Area {
  int x = 0, y = 0, width = 0, height = 0;
};

std::optional<Window> FindViewable(Display* display, const std::string& title) {
  Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return std::nullopt;
  std::optional<Window> found;
  for (unsigned int i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, children[i], &attributes)) continue;
    if (attributes.map_state != IsViewable) continue;
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      if (title == name) found = children[i];
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

std::optional<Area> ScreenArea(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return std::nullopt;
  Window child = 0;
  Area area;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &area.x, &area.y,
                        &child);
  area.width = attributes.width;
  area.height = attributes.height;
  return area;
}

struct Picture {
  std::size_t hash = 0;
  bool flat = true;
  int width = 0, height = 0;
  std::vector<unsigned long> pixels;  // row by row
};

// Columns from the left in which a and b hold the same pixels.
int LeadingAgreement(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height) return 0;
  for (int x = 0; x < a.width; ++x)
    for (int y = 0; y < a.height; ++y) {
      const std::size_t at = static_cast<std::size_t>(y) * a.width + x;
      if (a.pixels[at] != b.pixels[at]) return x;
    }
  return a.width;
}

// Reads from the root window: without a compositor that is what is on screen.
std::optional<Picture> Grab(Display* display, const Area& area) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y, area.width,
                            area.height, AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  Picture picture;
  const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * image->height;
  picture.hash = std::hash<std::string_view>{}(std::string_view(image->data, bytes));
  picture.width = image->width;
  picture.height = image->height;
  picture.pixels.reserve(static_cast<std::size_t>(image->width) * image->height);
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) picture.pixels.push_back(XGetPixel(image, x, y));
  const unsigned long first = XGetPixel(image, 0, 0);
  for (int y = 0; y < image->height && picture.flat; y += 2)
    for (int x = 0; x < image->width; x += 2)
      if (XGetPixel(image, x, y) != first) {
        picture.flat = false;
        break;
      }
  XDestroyImage(image);
  return picture;
}

int WatchWindow(Display* display, const std::string& title, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  std::optional<Window> window;
  while (!(window = FindViewable(display, title))) {
    if (Clock::now() > end) return 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  Say("mapped", WallNow());
  bool painted = false;
  std::size_t lastHash = 0;
  double lastChange = WallNow();
  while (Clock::now() < end) {
    auto area = ScreenArea(display, *window);
    auto picture = area ? Grab(display, *area) : std::nullopt;
    if (picture) {
      const double now = WallNow();
      if (!painted && !picture->flat) {
        painted = true;
        Say("painted", now);
      }
      if (picture->hash != lastHash) {
        lastHash = picture->hash;
        lastChange = now;
      } else if (painted && now - lastChange > 3.0) {
        Say("settled", lastChange);
        return 0;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return painted ? 0 : 1;
}

std::optional<Area> ControlArea(const std::string& skin, const std::string& layout,
                                const std::string& control) {
  auto r = e2e::ControlRect(skin, layout, control);
  if (!r) return std::nullopt;
  return Area{r->left, r->top, r->right - r->left, r->bottom - r->top};
}

int WatchClick(Display* display, char** args, double seconds) {
  const std::string skin = args[0], layout = args[1], title = args[2], control = args[3],
                    watched = args[4];
  std::optional<Area> origin;
  if (auto window = FindViewable(display, title)) origin = ScreenArea(display, *window);
  auto area = ControlArea(skin, layout, watched);
  auto target = e2e::ControlCentre(skin, layout, control);
  if (!origin || !area || !target) {
    std::fprintf(stderr, "app_watch: window, %s or %s not found\n", watched.c_str(),
                 control.c_str());
    return 1;
  }
  area->x += origin->x;
  area->y += origin->y;
  auto before = Grab(display, *area);
  std::size_t lastHash = before ? before->hash : 0;
  Say("clicked", WallNow());
  e2e::ClickAt({origin->x + target->x, origin->y + target->y});
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  std::vector<std::pair<double, Picture>> changes;
  while (Clock::now() < end && changes.size() < 2) {
    auto picture = Grab(display, *area);
    if (picture && picture->hash != lastHash) {
      lastHash = picture->hash;
      changes.emplace_back(WallNow(), std::move(*picture));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The label a while later: a status line for sure, the next one's figures.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  auto later = Grab(display, *area);
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const int agree = later ? LeadingAgreement(changes[i].second, *later) : -1;
    std::printf("change %zu %.3f %d\n", i + 1, changes[i].first, agree);
  }
  std::fflush(stdout);
  return changes.empty() ? 1 : 0;
}

// Windows come and go between listing them and asking about them (GTK's
// short-lived helper windows); Xlib's default handler would end the program.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "app_watch: no display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreXError);
  int result = 2;
  if (mode == "window" && argc == 4) {
    result = WatchWindow(display, argv[2], std::stod(argv[3]));
  } else if (mode == "click" && argc == 8) {
    result = WatchClick(display, argv + 2, std::stod(argv[7]));
  } else {
    std::fprintf(stderr,
                 "usage: app_watch window TITLE SECONDS\n"
                 "       app_watch click SKIN LAYOUT TITLE CONTROL WATCH SECONDS\n");
  }
  XCloseDisplay(display);
  return result;
}
