#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <vector>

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

// A process or two of another user share the machine: the socket is the
// owner's alone whatever umask the downloader was started with.
TEST_F(SingleInstanceTest, TheSocketIsTheOwnersAloneWhateverTheUmask) {
  const mode_t before = ::umask(0);
  auto first = SingleInstance::Claim(Sandbox());
  ::umask(before);
  ASSERT_TRUE(first);
  struct stat socket {};
  ASSERT_EQ(::lstat((Sandbox() / "bramble.sock").c_str(), &socket), 0);
  EXPECT_TRUE(S_ISSOCK(socket.st_mode));
  EXPECT_EQ(socket.st_mode & 07777, 0600u);
}

// Even where another user can reach the socket (a folder and socket opened up by
// hand), the holder answers only its own user.
TEST_F(SingleInstanceTest, AnotherUserGetsNoAnswer) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  std::filesystem::permissions(Sandbox(), std::filesystem::perms(0755));
  auto first = SingleInstance::Claim(Sandbox());
  ASSERT_TRUE(first);
  std::filesystem::permissions(Sandbox() / "bramble.sock", std::filesystem::perms(0666));
  const pid_t other = ::fork();
  if (other == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(AskRunningInstanceToPresent(Sandbox(), 3s) ? 1 : 0);
  }
  ASSERT_GT(other, 0);
  int presented = 0;
  int status = 0;
  while (::waitpid(other, &status, WNOHANG) == 0) {
    pollfd watch{static_cast<int>(first->ListenHandle()), POLLIN, 0};
    if (::poll(&watch, 1, 50) == 1 && first->TakeRequest()) ++presented;
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the other user was answered";
  EXPECT_EQ(presented, 0);
}

// Connections that never say anything must not wake the window, let alone hold
// it: a real request behind forty of them is the first thing it sees.
TEST_F(SingleInstanceTest, SilentConnectionsNeverReachTheWindow) {
  auto first = SingleInstance::Claim(Sandbox());
  ASSERT_TRUE(first);
  const std::string path = (Sandbox() / "bramble.sock").string();
  std::vector<int> silent;
  auto asked = std::async(std::launch::async, [&] {
    for (int i = 0; i < 40; ++i) {
      int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
      if (::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(connection);
        return false;
      }
      silent.push_back(connection);
    }
    return AskRunningInstanceToPresent(Sandbox(), 30s);
  });
  int wakes = 0;
  bool presented = false;
  while (!presented && wakes < 50) {
    pollfd watch{static_cast<int>(first->ListenHandle()), POLLIN, 0};
    if (::poll(&watch, 1, 30000) != 1) break;
    ++wakes;
    presented = first->TakeRequest();
  }
  EXPECT_TRUE(presented);
  EXPECT_EQ(wakes, 1) << "the window was woken for silent connections";
  EXPECT_TRUE(asked.get());
  for (int connection : silent) ::close(connection);
}

// Whatever sits at the lock file's name (left by another program, a crash of a
// copy run as root, or put there on purpose), one engine per folder.
TEST_F(SingleInstanceTest, APlantedLockFileLetsNoSecondCopyRun) {
  const std::filesystem::path outside = Sandbox() / "outside";
  testing_support::WriteFileBytes(outside, "");
  const std::filesystem::path folder = Sandbox() / "vrel";
  const std::filesystem::path lock = folder / "bramble.lock";
  struct Case {
    const char* what;
    std::function<void()> plant;
  } cases[] = {
      {"a folder", [&] { std::filesystem::create_directories(lock / "inside"); }},
      {"a dangling link", [&] { std::filesystem::create_symlink(Sandbox() / "nowhere", lock); }},
      {"a link to another file", [&] { std::filesystem::create_symlink(outside, lock); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::RemoveTree(folder);
    std::filesystem::create_directories(folder);
    c.plant();
    auto first = SingleInstance::Claim(folder);
    ASSERT_TRUE(first);
    EXPECT_FALSE(SingleInstance::Claim(folder));
    EXPECT_FALSE(SingleInstance::Claim(folder));
    first.reset();
    EXPECT_TRUE(SingleInstance::Claim(folder)) << "the lock goes with its holder";
  }
}

}  // namespace
