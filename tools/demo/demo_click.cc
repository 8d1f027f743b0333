// demo_click: the headless demo's hand on the mouse.
//   demo_click wait TITLE SECONDS           waits for a window titled TITLE
//   demo_click click SKIN LAYOUT TITLE CONTROL
//                                            clicks a named control of the window
//   demo_click centre SKIN LAYOUT CONTROL   prints "X Y", the control's centre in
//                                            the window (no display needed)
// Exit code 0 on success, 1 when the window or control is not there.
#include <chrono>
#include <cstdio>
#include <string>

#include "tools/desktop_driver/desktop_session.h"

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "wait" && argc == 4) {
    return e2e::FindWindow(argv[2], std::chrono::seconds(std::stoi(argv[3]))) ? 0 : 1;
  }
  if (mode == "click" && argc == 6) {
    return e2e::ClickControl(argv[4], argv[2], argv[3], argv[5]) ? 0 : 1;
  }
  if (mode == "centre" && argc == 5) {
    const auto centre = e2e::ControlCentre(argv[2], argv[3], argv[4]);
    if (!centre) return 1;
    std::printf("%d %d\n", centre->x, centre->y);
    return 0;
  }
  std::fprintf(stderr,
               "usage: demo_click wait TITLE SECONDS\n"
               "       demo_click click SKIN LAYOUT TITLE CONTROL\n"
               "       demo_click centre SKIN LAYOUT CONTROL\n");
  return 2;
}
