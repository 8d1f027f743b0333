#include "base/system/thread_signal_stack.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

namespace {

stack_t CurrentSignalStack() {
  stack_t current = {};
  ::sigaltstack(nullptr, &current);
  return current;
}

// A thread whose start already gave it a stack (as every thread of bramble's
// gets) keeps that one through a ThreadSignalStack of its own code.
TEST(ThreadSignalStackTest, ALaterOneKeepsTheStackTheThreadHas) {
  std::thread([] {
    ThreadSignalStack first;
    ASSERT_TRUE(first.Active());
    const stack_t set = CurrentSignalStack();
    {
      ThreadSignalStack again;
      EXPECT_TRUE(again.Active());
      EXPECT_EQ(CurrentSignalStack().ss_sp, set.ss_sp);
    }
    const stack_t after = CurrentSignalStack();
    EXPECT_FALSE(after.ss_flags & SS_DISABLE);
    EXPECT_EQ(after.ss_sp, set.ss_sp);
  }).join();
}

}  // namespace
