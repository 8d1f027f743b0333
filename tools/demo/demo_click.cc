// demo_click: the headless demo's hand on the mouse.
//   demo_click wait TITLE SECONDS           waits for a window titled TITLE
//   demo_click click SKIN LAYOUT TITLE CONTROL
//                                            clicks a named control of the window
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
  std::fprintf(stderr,
               "usage: demo_click wait TITLE SECONDS\n"
               "       demo_click click SKIN LAYOUT TITLE CONTROL\n");
  return 2;
}
