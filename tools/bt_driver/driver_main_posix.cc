// The command line of this desktop is UTF-8 already.
#include "tools/bt_driver/driver_main.h"

int main(int argc, char** argv) {
  return RunBtDriver(std::vector<std::string>(argv, argv + argc));
}
