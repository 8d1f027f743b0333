// What the sender reads of a process on Windows, tried on this one: its
// modules, program, threads and their names, a minidump of it; and the offer
// lock and the window picture's refusals.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "app/crash_sender/module_map.h"
#include "app/crash_sender/offer_lock.h"
#include "app/crash_sender/process_dump.h"
#include "app/crash_sender/stack_capture.h"
#include "app/crash_sender/window_screenshot.h"
#include "base/core/folders.h"
#include "base/core/utf8_path.h"
#include "tests/support/sandbox.h"

namespace {

using testing_support::ReadFileBytes;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

TEST(ProcessOnWindows, ModulesProgramAndSystemOfARunningProcess) {
  const ProcessId self = ::GetCurrentProcessId();
  wchar_t own[MAX_PATH];
  ::GetModuleFileNameW(nullptr, own, MAX_PATH);
  const std::string program = Lower(PathToUtf8(std::filesystem::path(own)));

  EXPECT_EQ(Lower(PathToUtf8(ProcessExecutable(self))), program);
  const std::vector<MappedRange> modules = ReadModuleMap(self);
  bool found_program = false;
  bool found_ntdll = false;
  for (const auto& module : modules) {
    EXPECT_LT(module.start, module.end) << module.path;
    found_program |= Lower(module.path) == program;
    found_ntdll |= Lower(module.path).ends_with("ntdll.dll");
  }
  EXPECT_TRUE(found_program);
  EXPECT_TRUE(found_ntdll);
  // An address of this program's code lies in the program's own range.
  const auto code = reinterpret_cast<std::uint64_t>(&Lower);
  const MappedRange* range = FindMappedRange(modules, code);
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(Lower(range->path), program);
  EXPECT_TRUE(SystemDescription().starts_with("Windows ")) << SystemDescription();
  EXPECT_TRUE(ProcessExecutable(0x7ffffff0).empty()) << "no such process";
}

TEST(ProcessOnWindows, ThreadsAreListedWithTheirNames) {
  using Describe = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  const auto describe = reinterpret_cast<Describe>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
  if (describe == nullptr) GTEST_SKIP() << "this system names no threads";
  std::atomic<DWORD> worker_id{0};
  std::atomic<bool> done{false};
  std::thread worker([&] {
    describe(::GetCurrentThread(), L"\x4E0B\x8F7D-worker");
    worker_id = ::GetCurrentThreadId();
    while (!done) std::this_thread::yield();
  });
  while (worker_id == 0) std::this_thread::yield();

  const CapturedStacks captured = CaptureStacks(::GetCurrentProcessId());
  done = true;
  worker.join();
  EXPECT_TRUE(captured.outcome.ok());
  bool found_worker = false;
  bool found_self = false;
  for (const auto& thread : captured.threads) {
    if (thread.tid == worker_id) {
      found_worker = true;
      EXPECT_EQ(thread.name, "\xE4\xB8\x8B\xE8\xBD\xBD-worker");
    }
    found_self |= thread.tid == static_cast<ProcessId>(::GetCurrentThreadId());
    EXPECT_NE(thread.error.find("crashdump.dmp"), std::string::npos) << "where the frames are";
  }
  EXPECT_TRUE(found_worker);
  EXPECT_TRUE(found_self);
}

class SenderFilesOnWindows : public testing_support::SandboxTest {};

TEST_F(SenderFilesOnWindows, MinidumpOfAProcessOpens) {
  ASSERT_TRUE(ProcessDumpsSupported());
  CrashFacts crash;
  crash.pid = ::GetCurrentProcessId();
  crash.tid = ::GetCurrentThreadId();
  const std::filesystem::path dump = Sandbox() / "crashdump.dmp";
  const Outcome written = WriteProcessDump(crash, dump);
  ASSERT_TRUE(written.ok()) << written.message();
  const std::string bytes = ReadFileBytes(dump);
  ASSERT_GE(bytes.size(), 32u);
  EXPECT_EQ(bytes.substr(0, 4), "MDMP");

  crash.pid = 0x7ffffff0;  // no such process
  const Outcome refused = WriteProcessDump(crash, Sandbox() / "none.dmp");
  EXPECT_FALSE(refused.ok());
  EXPECT_NE(refused.message().find("cannot open process"), std::string::npos);
}

TEST_F(SenderFilesOnWindows, OneOfferRunHoldsTheLockAtATime) {
  {
    OfferLock first(Sandbox());
    EXPECT_TRUE(first.Held());
    OfferLock second(Sandbox());
    EXPECT_FALSE(second.Held()) << "a second run must not send the same reports";
  }
  OfferLock after(Sandbox());
  EXPECT_TRUE(after.Held()) << "the lock goes with its holder";
  OfferLock nowhere(Sandbox() / "missing" / "folder");
  EXPECT_FALSE(nowhere.Held());
}

TEST_F(SenderFilesOnWindows, NoPictureWithoutAWindow) {
  EXPECT_FALSE(SaveWindowAsJpeg(0, 90, Sandbox() / "a.jpg").ok());
  const Outcome gone = SaveWindowAsJpeg(0x7ffff0, 90, Sandbox() / "b.jpg");
  EXPECT_FALSE(gone.ok());
  EXPECT_NE(gone.message().find("cannot read window"), std::string::npos) << gone.message();
  EXPECT_FALSE(std::filesystem::exists(Sandbox() / "b.jpg"));
}

}  // namespace
