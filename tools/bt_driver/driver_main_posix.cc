// The command line of this desktop is UTF-8 already.
#include "base/system/heap_reuse.h"
#include "tools/bt_driver/driver_main.h"

int main(int argc, char** argv) {
  KeepFreedMemoryForReuse();
  return RunBtDriver(std::vector<std::string>(argv, argv + argc));
}
