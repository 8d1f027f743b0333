// main for test programs that mount file systems: a private mount namespace
// first, while the program still has one thread, then the tests.
#include <gtest/gtest.h>

#include "tests/support/private_mounts.h"

int main(int argc, char** argv) {
  testing_support::EnterPrivateMountNamespace();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
