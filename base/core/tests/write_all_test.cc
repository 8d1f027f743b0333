#include "base/core/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

namespace {

void Interrupted(int) {}

// The writer's signals interrupt it without a restart, so a blocking write into
// a small pipe returns early (short, or EINTR before the first byte).
class InterruptingPipe : public testing::Test {
 protected:
  void SetUp() override {
    struct sigaction action {};
    action.sa_handler = &Interrupted;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous_), 0);
    ASSERT_EQ(::pipe(fds_), 0);
    ::fcntl(fds_[1], F_SETPIPE_SZ, 4096);
  }
  void TearDown() override {
    ::close(fds_[0]);
    if (fds_[1] >= 0) ::close(fds_[1]);
    ::sigaction(SIGUSR1, &previous_, nullptr);
  }

  int fds_[2] = {-1, -1};
  struct sigaction previous_ {};
};

TEST_F(InterruptingPipe, EveryByteArrivesInOrderThroughShortAndInterruptedWrites) {
  std::string bytes(1 << 20, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 % 251);

  const pthread_t writer = ::pthread_self();
  std::string received;
  std::thread reader([&] {
    char piece[1000];
    while (true) {
      ::pthread_kill(writer, SIGUSR1);
      const ssize_t n = ::read(fds_[0], piece, sizeof piece);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      received.append(piece, static_cast<std::size_t>(n));
    }
  });
  const Outcome written = WriteAll(fds_[1], bytes);
  ::close(fds_[1]);
  fds_[1] = -1;
  reader.join();

  EXPECT_TRUE(written.ok()) << written.message();
  EXPECT_EQ(received.size(), bytes.size());
  EXPECT_TRUE(received == bytes);
}

TEST(WriteAll, FailureCarriesTheSystemError) {
  struct Case {
    const char* what;
    int fd;
    int error;
  } cases[] = {
      {"not open", 1 << 20, EBADF},
      {"read-only descriptor", -1, EBADF},
  };
  int readOnly[2];
  ASSERT_EQ(::pipe(readOnly), 0);
  cases[1].fd = readOnly[0];
  for (const Case& c : cases) {
    const Outcome status = WriteAll(c.fd, "bytes");
    EXPECT_FALSE(status.ok()) << c.what;
    EXPECT_EQ(status.system_error(), c.error) << c.what;
    EXPECT_NE(status.message().find("write"), std::string::npos) << c.what;
  }
  ::close(readOnly[0]);
  ::close(readOnly[1]);
  EXPECT_TRUE(WriteAll(1 << 20, "").ok());  // nothing to write touches nothing
}

}  // namespace
