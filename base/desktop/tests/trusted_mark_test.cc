// Calls into the desktop that never come back hold nobody: against a session
// bus of the test's own that accepts connections and never says a word (what a
// hung bus or a stopped metadata service looks like to a client).
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

#include "base/desktop/bounded_call_gtk.h"
#include "base/desktop/trusted_launcher.h"
#include "tests/support/sandbox.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Listens on <folder>/silent.sock and never accepts: connecting works, the
// first read waits forever.
class SilentBus {
 public:
  explicit SilentBus(const fs::path& folder) : path_(folder / "silent.sock") {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
    listening_ = fd_ >= 0 &&
                 ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 ::listen(fd_, 16) == 0;
  }
  ~SilentBus() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Listening() const { return listening_; }
  std::string Address() const { return "unix:path=" + path_.string(); }

 private:
  fs::path path_;
  int fd_ = -1;
  bool listening_ = false;
};

// Runs call on a thread of its own and waits up to a minute for it: a call that
// hangs fails the test instead of holding it.
template <typename T>
std::optional<T> Within(std::function<T()> call) {
  auto result = std::make_shared<std::promise<T>>();
  std::future<T> answer = result->get_future();
  std::thread([result, call] { result->set_value(call()); }).detach();
  if (answer.wait_for(60s) != std::future_status::ready) return std::nullopt;
  return answer.get();
}

class BoundedCallTest : public testing_support::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    bus_ = std::make_unique<SilentBus>(Sandbox());
    ASSERT_TRUE(bus_->Listening());
  }
  std::unique_ptr<SilentBus> bus_;
};

TEST_F(BoundedCallTest, ABusThatNeverAnswersEndsTheWaitAndTheCallIsCancelled) {
  auto callEnded = std::make_shared<std::atomic<bool>>(false);
  const std::string address = bus_->Address();
  const auto outcome = Within<Outcome>([&] {
    return RunBounded(
        [address, callEnded](GCancellable* cancellable) {
          GError* failure = nullptr;
          GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
              address.c_str(),
              static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
              nullptr, cancellable, &failure);
          Outcome connected = bus ? Outcome::Ok() : Outcome::Error(failure->message);
          if (bus) g_object_unref(bus);
          if (failure) g_error_free(failure);
          callEnded->store(true);
          return connected;
        },
        300ms, "the silent bus");
  });
  ASSERT_TRUE(outcome.has_value()) << "the caller was held";
  EXPECT_FALSE(*outcome);
  EXPECT_NE(outcome->message().find("the silent bus"), std::string::npos) << outcome->message();
  // Cancelled at the deadline, the connection attempt gives up too.
  EXPECT_TRUE(testing_support::WaitFor([&] { return callEnded->load(); }, 30s));
}

TEST_F(BoundedCallTest, AnAnswerInTimeIsPassedOn) {
  const Outcome failed =
      RunBounded([](GCancellable*) { return Outcome::Error("refused"); }, 30s, "x");
  EXPECT_EQ(failed.message(), "refused");
  EXPECT_TRUE(RunBounded([](GCancellable*) { return Outcome::Ok(); }, 30s, "x"));
}

TEST_F(BoundedCallTest, TheLaunchersMarkHoldsNoCallerOnASilentSessionBus) {
  ::setenv("DBUS_SESSION_BUS_ADDRESS", bus_->Address().c_str(), 1);
  const fs::path launcher = Sandbox() / "start.desktop";
  testing_support::WriteFileBytes(launcher, "[Desktop Entry]\nType=Application\nExec=true\n");

  const auto marked = Within<Outcome>([&] { return MarkLauncherTrusted(launcher, 500ms); });
  ASSERT_TRUE(marked.has_value()) << "the mark held its caller";

  // The window's way: back at once, the outcome on another thread.
  auto doneOn = std::make_shared<std::promise<std::thread::id>>();
  auto done = doneOn->get_future();
  MarkLauncherTrustedLater(
      launcher, [doneOn](const Outcome&) { doneOn->set_value(std::this_thread::get_id()); });
  ASSERT_EQ(done.wait_for(60s), std::future_status::ready);
  EXPECT_NE(done.get(), std::this_thread::get_id());
  EXPECT_TRUE(WaitForTrustedMarks(60s));
}

}  // namespace
}  // namespace desktop
