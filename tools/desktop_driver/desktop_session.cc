#include "tools/desktop_driver/desktop_session.h"

#include <X11/Xlib.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <thread>

#include "base/archive/package_archive.h"
#include "tests/support/command_output.h"
#include "ui/toolkit/layout_document.h"

namespace e2e {

std::optional<std::string> Capture(const std::string& command) {
  return testing_support::CommandOutput(command);
}

namespace {

std::optional<unsigned long> SearchOnce(const std::string& title) {
  auto out = Capture("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null");
  if (!out || out->empty()) return std::nullopt;
  return std::stoul(*out);
}

}  // namespace

std::optional<unsigned long> FindWindow(const std::string& title,
                                        std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (true) {
    if (auto found = SearchOnce(title)) return found;
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

std::vector<unsigned long> StackingOrder() {
  std::vector<unsigned long> order;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return order;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    order.assign(children, children + count);
    XFree(children);
  }
  XCloseDisplay(display);
  return order;
}

bool WindowExists(const std::string& title) {
  return SearchOnce(title).has_value();
}

std::optional<ScreenPoint> WindowOrigin(unsigned long window) {
  auto out = Capture("xdotool getwindowgeometry --shell " + std::to_string(window));
  if (!out) return std::nullopt;
  ScreenPoint point;
  std::istringstream lines(*out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("X=", 0) == 0) point.x = std::stoi(line.substr(2));
    if (line.rfind("Y=", 0) == 0) point.y = std::stoi(line.substr(2));
  }
  return point;
}

void ClickAt(ScreenPoint point) {
  // A synchronous move to where the pointer already is waits for a motion that
  // never comes, so the pointer leaves the spot first.
  Capture("xdotool mousemove " + std::to_string(point.x + 1) + " " + std::to_string(point.y + 1));
  Capture("xdotool mousemove --sync " + std::to_string(point.x) + " " + std::to_string(point.y) +
          " click 1");
}

void PressKey(unsigned long window, const std::string& key) {
  Capture("xdotool windowfocus --sync " + std::to_string(window) + " key " + key + " 2>/dev/null");
}

bool RequestClose(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
  XFlush(display);
  XCloseDisplay(display);
  return sent;
}

std::optional<toolkit::Rect> ControlRect(const std::filesystem::path& skin,
                                         const std::string& layout, const std::string& control) {
  auto archive = PackageArchive::OpenFile(skin);
  if (!archive) return std::nullopt;
  auto xml = (*archive)->ReadEntry(layout);
  if (!xml) return std::nullopt;
  auto parsed = toolkit::LayoutDocument::Parse(*xml);
  if (!parsed) return std::nullopt;
  toolkit::LayoutDocument& document = **parsed;
  document.Place(document.Window().size);
  toolkit::Control* found = document.FindControl(control);
  if (!found) return std::nullopt;
  return found->Pos();
}

std::optional<ScreenPoint> ControlCentre(const std::filesystem::path& skin,
                                         const std::string& layout, const std::string& control) {
  auto r = ControlRect(skin, layout, control);
  if (!r) return std::nullopt;
  return ScreenPoint{(r->left + r->right) / 2, (r->top + r->bottom) / 2};
}

bool ClickControl(const std::string& title, const std::filesystem::path& skin,
                  const std::string& layout, const std::string& control) {
  auto window = FindWindow(title, std::chrono::seconds(10));
  if (!window) {
    std::fprintf(stderr, "no window titled %s\n", title.c_str());
    return false;
  }
  auto origin = WindowOrigin(*window);
  auto centre = ControlCentre(skin, layout, control);
  if (!origin || !centre) {
    std::fprintf(stderr, "%s of %s in %s not found\n", origin ? "control" : "window origin",
                 control.c_str(), layout.c_str());
    return false;
  }
  ClickAt({origin->x + centre->x, origin->y + centre->y});
  return true;
}

}  // namespace e2e
