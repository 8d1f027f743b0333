// bramble takes no arguments and ignores the show command: the window shows
// itself once it is built.
#include <windows.h>

#include "app/main/bramble_main.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return BrambleMain(nullptr, nullptr);
}
