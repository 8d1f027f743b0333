#include <gtest/gtest.h>
#include <windows.h>

#include <cwctype>
#include <future>
#include <string>

#include "base/core/utf8_path.h"
#include "base/system/single_instance.h"
#include "tests/support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class SingleInstanceWin32Test : public testing_support::SandboxTest {
 protected:
  // Answers one request on instance within a few seconds.
  static bool AnswerOne(SingleInstance& instance) {
    return ::WaitForSingleObject(reinterpret_cast<HANDLE>(instance.ListenHandle()), 5000) ==
               WAIT_OBJECT_0 &&
           instance.TakeRequest().has_value();
  }
  static bool Ask(const fs::path& folder, SingleInstance& holder) {
    auto asked =
        std::async(std::launch::async, [&] { return AskRunningInstanceToPresent(folder, 10s); });
    const bool answered = AnswerOne(holder);
    return asked.get() && answered;
  }
};

TEST_F(SingleInstanceWin32Test, OneHolderPerFolderAndLaterStartsReachIt) {
  for (const fs::path& folder :
       {Sandbox() / "vrel", Sandbox() / PathFromUtf8("\xE4\xB8\x8B\xE8\xBD\xBD") / "vrel",
        Sandbox() / std::string(120, 'l') / std::string(120, 'm') / "vrel"}) {
    SCOPED_TRACE(PathToUtf8(folder));
    auto first = SingleInstance::Claim(folder);
    ASSERT_TRUE(first);
    ASSERT_NE(first->ListenHandle(), kNoNativeHandle);
    EXPECT_FALSE(SingleInstance::Claim(folder)) << "a second claim finds the lock taken";
    // Every later start is answered, not only the first.
    EXPECT_TRUE(Ask(folder, *first));
    EXPECT_TRUE(Ask(folder, *first));

    first.reset();
    EXPECT_TRUE(SingleInstance::Claim(folder)) << "the lock goes with its holder";
  }
}

TEST_F(SingleInstanceWin32Test, TheFolderIsOneWhateverItsSpelling) {
  const fs::path folder = Sandbox() / "Vrel";
  auto first = SingleInstance::Claim(folder);
  ASSERT_TRUE(first);
  std::wstring upper = folder.wstring();
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
  EXPECT_FALSE(SingleInstance::Claim(fs::path(upper)));
  EXPECT_FALSE(SingleInstance::Claim(folder.wstring() + L"\\"));
  EXPECT_FALSE(SingleInstance::Claim(folder / ".." / "Vrel"));
  EXPECT_TRUE(Ask(fs::path(upper), *first));
  EXPECT_TRUE(SingleInstance::Claim(Sandbox() / "other"));
}

TEST_F(SingleInstanceWin32Test, AStartThatLeavesEarlyDoesNotJamTheHolder) {
  const fs::path folder = Sandbox();
  auto first = SingleInstance::Claim(folder);
  ASSERT_TRUE(first);
  // It connects and asks, but gives up before anyone answers.
  EXPECT_FALSE(AskRunningInstanceToPresent(folder, 1ms));
  if (::WaitForSingleObject(reinterpret_cast<HANDLE>(first->ListenHandle()), 0) == WAIT_OBJECT_0)
    (void)first->TakeRequest();
  EXPECT_TRUE(Ask(folder, *first));
  EXPECT_TRUE(Ask(folder, *first));
}

TEST_F(SingleInstanceWin32Test, NobodyAnsweringEndsTheWaitInTime) {
  auto first = SingleInstance::Claim(Sandbox());
  ASSERT_TRUE(first);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(AskRunningInstanceToPresent(Sandbox(), 500ms));
  EXPECT_FALSE(AskRunningInstanceToPresent(Sandbox() / "nobody", 300ms));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

}  // namespace
