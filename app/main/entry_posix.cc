#include "app/main/bramble_main.h"
#include "base/system/heap_reuse.h"

int main(int argc, char** argv) {
  KeepFreedMemoryForReuse();
  return BrambleMain(&argc, &argv);
}
