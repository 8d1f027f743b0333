#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "base/system/thread_signal_stack.h"

namespace {

// What the thread keeps for its overflow handler (asking changes nothing).
ULONG Guarantee() {
  ULONG size = 0;
  return ::SetThreadStackGuarantee(&size) ? size : 0;
}

TEST(ThreadSignalStackWin32, AThreadKeepsRoomForItsOverflowHandler) {
  ULONG before = 0;
  ULONG after = 0;
  bool active = false;
  std::thread worker([&] {
    before = Guarantee();
    ThreadSignalStack stack;
    active = stack.Active();
    after = Guarantee();
  });
  worker.join();
  EXPECT_TRUE(active);
  EXPECT_LT(before, 64u * 1024);
  EXPECT_GE(after, 64u * 1024);
}

}  // namespace
