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
#include <optional>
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
  static bool AnswerOne(SingleInstance& instance) { return TakeOne(instance).has_value(); }
  // The request taken within a few seconds: its activation token.
  static std::optional<std::string> TakeOne(SingleInstance& instance) {
    pollfd watch{static_cast<int>(instance.ListenHandle()), POLLIN, 0};
    if (::poll(&watch, 1, 5000) != 1) return std::nullopt;
    return instance.TakeRequest();
  }
  // Connects to folder's socket as a later start would, or -1.
  static int Connect(const std::filesystem::path& folder) {
    const std::string path = (folder / "bramble.sock").string();
    int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(connection);
      return -1;
    }
    return connection;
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
  std::vector<int> silent;
  auto asked = std::async(std::launch::async, [&] {
    for (int i = 0; i < 40; ++i) {
      const int connection = Connect(Sandbox());
      if (connection < 0) return false;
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
    presented = first->TakeRequest().has_value();
  }
  EXPECT_TRUE(presented);
  EXPECT_EQ(wakes, 1) << "the window was woken for silent connections";
  EXPECT_TRUE(asked.get());
  for (int connection : silent) ::close(connection);
}

// On Wayland the player's launcher hands a start an activation token; a later
// start passes it on, so the compositor lets the running window take the focus.
TEST_F(SingleInstanceTest, TheLaterStartsActivationTokenReachesTheWindow) {
  auto first = SingleInstance::Claim(Sandbox());
  ASSERT_TRUE(first);
  struct Case {
    const char* what;
    std::string sent;
    std::string received;
  } cases[] = {
      {"none", "", ""},
      {"a compositor's token", "a3f9c2e1-0b7d-4e55-9c1a-7f2e6d4b8a90",
       "a3f9c2e1-0b7d-4e55-9c1a-7f2e6d4b8a90"},
      {"an X startup id", "thistle-123-host-bramble-1_TIME42", "thistle-123-host-bramble-1_TIME42"},
      {"the longest", std::string(512, 't'), std::string(512, 't')},
      // Not passed on; the window still comes forward.
      {"too long", std::string(513, 't'), ""},
      {"with a space", "two words", ""},
      {"with a line break", "one\npresent forged", ""},
      {"with a control character", "tok\x01en", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto asked = std::async(std::launch::async,
                            [&] { return AskRunningInstanceToPresent(Sandbox(), 10s, c.sent); });
    EXPECT_EQ(TakeOne(*first), c.received);
    EXPECT_TRUE(asked.get());
  }
}

// A request is one whole line; anything else, however it is cut, never
// reaches the window, and the real request behind it is the first it sees.
TEST_F(SingleInstanceTest, OnlyAWholeRequestLineReachesTheWindow) {
  auto first = SingleInstance::Claim(Sandbox());
  ASSERT_TRUE(first);
  const std::string junk[] = {
      "present",                                  // cut short
      "present \n",                               // an empty token
      "present two words\n",                      // a space in the token
      "presentation\n",                           // another word
      "present tok\n trailing",                   // more than one line
      "present " + std::string(513, 'a') + "\n",  // a token too long
      std::string(2000, 'p'),                     // no line end at all
  };
  std::vector<int> sent;
  for (const std::string& bytes : junk) {
    const int connection = Connect(Sandbox());
    ASSERT_GE(connection, 0);
    ASSERT_EQ(::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
    // The cut one ends by closing; the others are judged by their bytes.
    if (bytes == "present") ::shutdown(connection, SHUT_WR);
    sent.push_back(connection);
  }
  auto asked = std::async(std::launch::async,
                          [&] { return AskRunningInstanceToPresent(Sandbox(), 10s, "real"); });
  EXPECT_EQ(TakeOne(*first), "real");
  EXPECT_TRUE(asked.get());
  for (int connection : sent) ::close(connection);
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
