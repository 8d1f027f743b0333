// The guard takes the process's last word on exceptions, abort() and the C++
// library's handlers, and gives every one of them back.
#include <gtest/gtest.h>
#include <windows.h>

#include <csignal>
#include <exception>
#include <new>
#include <thread>

#include "app/crash/tests/crash_guard_fixture.h"

namespace {

LONG WINAPI ProbeFilter(EXCEPTION_POINTERS*) {
  return EXCEPTION_CONTINUE_SEARCH;
}

void ProbeAbort(int) {}

// The filter in place now, left as it was.
LPTOP_LEVEL_EXCEPTION_FILTER CurrentFilter() {
  LPTOP_LEVEL_EXCEPTION_FILTER current = ::SetUnhandledExceptionFilter(ProbeFilter);
  ::SetUnhandledExceptionFilter(current);
  return current;
}

using AbortHandler = void (*)(int);

AbortHandler CurrentAbortHandler() {
  AbortHandler current = std::signal(SIGABRT, SIG_DFL);
  std::signal(SIGABRT, current);
  return current;
}

TEST_F(CrashGuardTest, TakesTheLastWordOnCrashesAndGivesItBack) {
  ::SetUnhandledExceptionFilter(ProbeFilter);
  std::signal(SIGABRT, ProbeAbort);
  const std::terminate_handler terminate_before = std::get_terminate();
  const std::new_handler new_before = std::get_new_handler();
  const UINT error_mode_before = ::GetErrorMode();

  ASSERT_TRUE(InstallCrashGuard(Config()).ok());
  EXPECT_NE(CurrentFilter(), ProbeFilter);
  EXPECT_NE(CurrentFilter(), nullptr);
  EXPECT_NE(CurrentAbortHandler(), ProbeAbort);
  EXPECT_NE(CurrentAbortHandler(), SIG_DFL);
  EXPECT_NE(std::get_terminate(), terminate_before);
  EXPECT_NE(std::get_new_handler(), new_before);
  EXPECT_TRUE(::GetErrorMode() & SEM_NOGPFAULTERRORBOX) << "the system's crash box would block";

  UninstallCrashGuard();
  EXPECT_FALSE(CrashGuardInstalled());
  EXPECT_EQ(CurrentFilter(), ProbeFilter);
  EXPECT_EQ(CurrentAbortHandler(), ProbeAbort);
  EXPECT_EQ(std::get_terminate(), terminate_before);
  EXPECT_EQ(std::get_new_handler(), new_before);
  EXPECT_EQ(::GetErrorMode(), error_mode_before);
  ::SetUnhandledExceptionFilter(nullptr);
  std::signal(SIGABRT, SIG_DFL);
}

// The reserve a thread keeps for its handler now, left as it is.
ULONG StackReserve() {
  ULONG size = 0;
  ::SetThreadStackGuarantee(&size);
  return size;
}

// Every thread gets its reserve as it starts, whoever starts it: this program
// links the thread start (crashguard_threads) and nothing of it runs here.
TEST(CrashGuardThreads, EveryThreadKeepsAReserveForTheHandler) {
  constexpr ULONG kAtLeast = 64 * 1024;
  EXPECT_GE(StackReserve(), kAtLeast) << "the main thread";
  ULONG worker = 0;
  std::thread([&] { worker = StackReserve(); }).join();
  EXPECT_GE(worker, kAtLeast) << "a std::thread";
  ULONG plain = 0;
  HANDLE thread = ::CreateThread(
      nullptr, 0,
      [](void* result) -> DWORD {
        *static_cast<ULONG*>(result) = StackReserve();
        return 0;
      },
      &plain, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ::WaitForSingleObject(thread, INFINITE);
  ::CloseHandle(thread);
  EXPECT_GE(plain, kAtLeast) << "a thread of the system's own kind";
}

}  // namespace
