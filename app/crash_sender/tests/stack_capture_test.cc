// Unwinding a real process from outside: a child of the test parks its threads
// in functions with known names.
#include "app/crash_sender/stack_capture.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "tests/support/sandbox.h"

[[gnu::noinline]] void StackCaptureParkedWorker(int fd) {
  char ignored;
  while (read(fd, &ignored, 1) != 0) {
  }
}

[[gnu::noinline]] void StackCaptureParkedMain(int fd) {
  std::thread worker(StackCaptureParkedWorker, fd);
  // Tell the parent both threads exist, then wait like the worker.
  raise(SIGSTOP);
  StackCaptureParkedWorker(fd);
  worker.join();
}

namespace {

// Whether every thread of pid sleeps in the kernel: a thread just started is
// still on its way into its function, and its stack would not show it yet.
bool AllThreadsAsleep(pid_t pid) {
  for (ProcessId tid : ListThreads(pid)) {
    const std::string stat = testing_support::ReadFileBytes(
        "/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] != 'S')
      return false;
  }
  return true;
}

bool NamesFunction(const ThreadStack& stack, const std::string& function) {
  return std::any_of(stack.frames.begin(), stack.frames.end(), [&](const StackFrame& frame) {
    return frame.function.find(function) != std::string::npos;
  });
}

TEST(StackCapture, UnwindsEveryThreadAndLetsTheProcessGoOn) {
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  pid_t child = fork();
  if (child == 0) {
    close(gate[1]);
    StackCaptureParkedMain(gate[0]);
    _exit(0);
  }
  close(gate[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status));
  kill(child, SIGCONT);
  ASSERT_TRUE(testing_support::WaitFor(
      [&] { return ListThreads(child).size() == 2 && AllThreadsAsleep(child); },
      std::chrono::seconds(10)));

  const CapturedStacks captured = CaptureStacks(child);
  EXPECT_TRUE(captured.outcome.ok()) << captured.outcome.message();
  const std::vector<ThreadStack>& stacks = captured.threads;
  ASSERT_EQ(stacks.size(), 2u);
  const auto& main_stack = stacks[0].tid == child ? stacks[0] : stacks[1];
  const auto& worker_stack = stacks[0].tid == child ? stacks[1] : stacks[0];
  EXPECT_TRUE(NamesFunction(main_stack, "StackCaptureParkedMain(int)"));
  EXPECT_TRUE(NamesFunction(worker_stack, "StackCaptureParkedWorker(int)"));
  EXPECT_FALSE(NamesFunction(worker_stack, "StackCaptureParkedMain"));
  for (const auto& stack : stacks) EXPECT_GE(stack.frames.size(), 3u) << stack.error;

  // Detached again: the child runs on and ends normally when the gate closes.
  close(gate[1]);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(StackCapture, ReportsAProcessThatIsGone) {
  const CapturedStacks captured = CaptureStacks(999999999);
  EXPECT_TRUE(captured.threads.empty());
  EXPECT_FALSE(captured.outcome.message().empty());
}

}  // namespace
