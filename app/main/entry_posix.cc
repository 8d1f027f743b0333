#include "app/main/bramble_main.h"

int main(int argc, char** argv) {
  return BrambleMain(&argc, &argv);
}
