// What only this desktop's resolver can show: a name service that never answers.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "report/post_form.h"
#include "tests/support/sandbox.h"
#include "tests/support/silent_resolver.h"

namespace {

// Runs one PostForm in a child that sees only the given resolver and hosts
// files; its duration, or nothing when the child did not report within deadline.
std::optional<std::chrono::milliseconds> PostFormTimeBehind(
    const testing_support::SilentNameServers& names, const std::string& url,
    const PostLimits& limits, std::chrono::seconds deadline) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return std::nullopt;
  const std::string resolv = names.ResolvConf().string(), hosts = names.Hosts().string();
  const testing_support::BindOver binds[] = {{resolv.c_str(), "/etc/resolv.conf"},
                                             {hosts.c_str(), "/etc/hosts"}};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    if (!testing_support::BindOverInPrivateMountNamespace(binds, std::size(binds))) ::_exit(2);
    const auto start = std::chrono::steady_clock::now();
    (void)PostForm(url.c_str(), "k=v", limits);  // only its duration counts here
    const long long took = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count();
    (void)!::write(pipe_fds[1], &took, sizeof took);
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::optional<std::chrono::milliseconds> result;
  pollfd wait{pipe_fds[0], POLLIN, 0};
  long long took = 0;
  if (::poll(&wait, 1, static_cast<int>(deadline.count() * 1000)) == 1 &&
      ::read(pipe_fds[0], &took, sizeof took) == sizeof took)
    result = std::chrono::milliseconds(took);
  ::close(pipe_fds[0]);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return result;
}

// With three name servers that never answer, the C library's resolver gives up
// only after about half a minute; the report must not wait for it, neither
// while resolving nor while releasing its handle.
TEST(PostFormTest, ANameNobodyAnswersForCostsNoMoreThanTheConnectLimit) {
  if (!testing_support::CanFakeTheNameService()) GTEST_SKIP() << "needs root for port 53";
  const auto folder = testing_support::MakeTempFolder("dns");
  {
    testing_support::SilentNameServers names(folder, 53);
    ASSERT_TRUE(names.Ready());
    // The total limit lies far beyond: only the connect limit can end the lookup in time.
    const PostLimits limits{std::chrono::milliseconds(500), std::chrono::milliseconds(20000)};
    const auto took = PostFormTimeBehind(names, "http://stats.kestrane.test:9/x", limits,
                                         std::chrono::seconds(60));
    ASSERT_TRUE(took.has_value());
    EXPECT_LT(*took, std::chrono::milliseconds(3000));
  }
  testing_support::RemoveTree(folder);
}

}  // namespace
