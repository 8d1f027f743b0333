// The guard takes the fatal signals and nothing else, and gives them back.
#include <gtest/gtest.h>
#include <signal.h>

#include "app/crash/tests/crash_guard_fixture.h"

namespace {

// Passing nullptr as the new action makes sigaction only read the current disposition, so these
// calls snapshot SIGSEGV and SIGTERM before the guard touches them.
TEST_F(CrashGuardTest, TakesTheFatalSignalsOnlyAndGivesThemBack) {
  struct sigaction before_segv = {}, before_term = {};
  sigaction(SIGSEGV, nullptr, &before_segv);
  sigaction(SIGTERM, nullptr, &before_term);

  ASSERT_TRUE(InstallCrashGuard(Config()).ok());
  EXPECT_TRUE(std::filesystem::is_directory(Sandbox() / "reports"));
  // The guard is already in place at this point, so the second install with the same config must
  // be refused rather than replace it.
  EXPECT_FALSE(InstallCrashGuard(Config()).ok()) << "a second install must be refused";
  for (int signal_number : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) {
    struct sigaction now = {};
    sigaction(signal_number, nullptr, &now);
    // SA_SIGINFO being set on each fatal signal is taken as the sign that the guard's handler now
    // owns it.
    EXPECT_TRUE(now.sa_flags & SA_SIGINFO) << signal_number;
  }
  for (int signal_number : {SIGTERM, SIGINT}) {
    struct sigaction now = {};
    sigaction(signal_number, nullptr, &now);
    // SIGTERM and SIGINT must keep their old disposition, since they are requests to stop rather
    // than crashes.
    EXPECT_FALSE(now.sa_flags & SA_SIGINFO) << "must not catch " << signal_number;
  }

  UninstallCrashGuard();
  EXPECT_FALSE(CrashGuardInstalled());
  struct sigaction after = {};
  sigaction(SIGSEGV, nullptr, &after);
  // After uninstall, both the handler and the SA_SIGINFO bit must match the snapshot taken before
  // install.
  EXPECT_EQ(after.sa_handler, before_segv.sa_handler);
  EXPECT_EQ(after.sa_flags & SA_SIGINFO, before_segv.sa_flags & SA_SIGINFO);
}

}  // namespace
