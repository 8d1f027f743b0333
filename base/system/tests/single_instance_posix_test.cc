#include <gtest/gtest.h>
#include <poll.h>

#include <future>
#include <string>

#include "base/system/process.h"
#include "base/system/single_instance.h"
#include "tests/support/sandbox.h"

namespace {

using namespace std::chrono_literals;

class SingleInstanceTest : public testing_support::SandboxTest {
 protected:
  // Answers one request on instance within a few seconds.
  static bool AnswerOne(SingleInstance& instance) {
    pollfd watch{static_cast<int>(instance.ListenHandle()), POLLIN, 0};
    return ::poll(&watch, 1, 5000) == 1 && instance.TakeRequest();
  }
};

// Folders whose socket path fits a socket address and one that does not.
TEST_F(SingleInstanceTest, OneHolderPerFolderAndLaterStartsReachIt) {
  for (const std::filesystem::path& folder :
       {Sandbox() / "vrel", Sandbox() / std::string(120, 'l') / "vrel"}) {
    SCOPED_TRACE(folder.string().size());
    std::filesystem::create_directories(folder);
    auto first = SingleInstance::Claim(folder);
    ASSERT_TRUE(first);
    ASSERT_NE(first->ListenHandle(), kNoNativeHandle);
    EXPECT_FALSE(SingleInstance::Claim(folder)) << "a second claim finds the lock taken";

    auto asked =
        std::async(std::launch::async, [&] { return AskRunningInstanceToPresent(folder, 10s); });
    EXPECT_TRUE(AnswerOne(*first));
    EXPECT_TRUE(asked.get());

    first.reset();
    EXPECT_TRUE(SingleInstance::Claim(folder)) << "the lock goes with its holder";
  }
}

TEST_F(SingleInstanceTest, AStartedProgramDoesNotKeepTheLock) {
  auto first = SingleInstance::Claim(Sandbox());
  ASSERT_TRUE(first);
  Outcome started = StartDetached("/bin/sleep", {"30"}, Sandbox());
  ASSERT_TRUE(started) << started.message();
  first.reset();
  EXPECT_TRUE(SingleInstance::Claim(Sandbox()));
}

TEST_F(SingleInstanceTest, NobodyAnsweringEndsTheWaitInTime) {
  auto first = SingleInstance::Claim(Sandbox());
  ASSERT_TRUE(first);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(AskRunningInstanceToPresent(Sandbox(), 500ms));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

}  // namespace
