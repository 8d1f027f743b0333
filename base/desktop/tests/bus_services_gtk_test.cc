// The desktop services against real message buses of the test's own: logind
// and the notification service are python-dbusmock mocks, docks are stood in
// for by dbus-monitor. Each test points the process at its buses before the
// first bus is used (ctest runs every test in a process of its own).
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/desktop/desktop_services.h"
#include "base/desktop/trusted_launcher.h"
#include "tests/support/dbus/private_bus.h"
#include "tests/support/sandbox.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::LauncherUpdate;
using testing_support::LauncherUpdates;
using testing_support::MockCalls;
using testing_support::PrivateBus;
using testing_support::ReadFileBytes;

constexpr char kCaption[] = "DownLoader";
constexpr char kLauncher[] = "《凯斯特兰》.desktop";
constexpr char kLogind[] = "org.freedesktop.login1";
constexpr char kNotifications[] = "org.freedesktop.Notifications";

// Turns the default main context (the window thread's loop stands in here)
// until done holds or the deadline passes.
bool Spin(const std::function<bool()>& done, std::chrono::milliseconds deadline = 20s) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return done();
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(5000);
  }
  return true;
}

// A round trip on this process's own connection to the bus: every message sent
// before it has been handled by its receiver once it returns, and every answer
// to them has been dispatched once the loop is drained. Returns the answer of
// method (org.freedesktop.DBus.GetId by default) as text.
std::string RoundTrip(GBusType type, const char* destination = "org.freedesktop.DBus",
                      const char* path = "/org/freedesktop/DBus",
                      const char* interface = "org.freedesktop.DBus",
                      const char* method = "GetId") {
  GDBusConnection* bus = g_bus_get_sync(type, nullptr, nullptr);
  if (!bus) return "<no bus>";
  // The test's buses stop between tests; that must not end the test program.
  g_dbus_connection_set_exit_on_close(bus, FALSE);
  GVariant* answer =
      g_dbus_connection_call_sync(bus, destination, path, interface, method, nullptr, nullptr,
                                  G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, nullptr);
  g_object_unref(bus);
  std::string text = "<no answer>";
  if (answer) {
    gchar* printed = g_variant_print(answer, TRUE);
    text = printed;
    g_free(printed);
    g_variant_unref(answer);
  }
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  return text;
}

class BusServicesTest : public testing_support::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    auto system = PrivateBus::Start(Sandbox(), "system");
    ASSERT_TRUE(system) << system.outcome().message();
    system_ = std::move(*system);
    auto session = PrivateBus::Start(Sandbox(), "session");
    ASSERT_TRUE(session) << session.outcome().message();
    session_ = std::move(*session);
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", system_->Address().c_str(), 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", session_->Address().c_str(), 1);
  }
  void TearDown() override {
    services_.reset();
    system_.reset();
    session_.reset();
    SandboxTest::TearDown();
  }

  void StartLogind() {
    Outcome started = system_->StartMock("logind", kLogind, LogindCalls());
    ASSERT_TRUE(started) << started.message();
  }
  void StartNotifications() {
    Outcome started = session_->StartMock("notification_daemon", kNotifications, NotifyCalls());
    ASSERT_TRUE(started) << started.message();
  }
  fs::path LogindCalls() const { return Sandbox() / "logind-calls.log"; }
  fs::path NotifyCalls() const { return Sandbox() / "notify-calls.log"; }

  void MakeServices() {
    WindowHooks hooks;
    hooks.caption = [] { return std::string(kCaption); };
    hooks.presence = [this] { return presence_; };
    hooks.raise = [this] { ++raised_; };
    hooks.log = [this](const std::string& line) { log_.push_back(line); };
    services_ = std::make_unique<DesktopServices>(kLauncher, hooks);
  }

  // logind's list of inhibitors, as gdbus prints it.
  std::string Inhibitors() const {
    return system_
        ->Call(kLogind, "/org/freedesktop/login1", "org.freedesktop.login1.Manager.ListInhibitors")
        .value_or("<no answer>");
  }
  bool LockHeld() const { return Inhibitors().find("'sleep'") != std::string::npos; }
  // An empty list prints as "(@a(ssssuu) [],)".
  bool LockFree() const { return Inhibitors().find(" [],)") != std::string::npos; }

  std::unique_ptr<PrivateBus> system_;
  std::unique_ptr<PrivateBus> session_;
  std::unique_ptr<DesktopServices> services_;
  WindowPresence presence_;
  int raised_ = 0;
  std::vector<std::string> log_;
};

TEST_F(BusServicesTest, SleepLockIsHeldWhileTheDownloadRunsAndLetGoOtherwise) {
  StartLogind();
  MakeServices();
  services_->OnEngine(true, false);
  ASSERT_TRUE(Spin([&] { return LockHeld(); })) << Inhibitors();
  EXPECT_NE(Inhibitors().find("('sleep', 'DownLoader', '正在下载游戏', 'block'"), std::string::npos)
      << Inhibitors();

  // Status records of a running download keep the one lock; no second request.
  services_->OnStatus(torrent_state::kCheckingFiles, 0.1, false);
  services_->OnStatus(torrent_state::kDownloading, 0.2, false);
  RoundTrip(G_BUS_TYPE_SYSTEM);
  EXPECT_EQ(MockCalls(LogindCalls(), "Inhibit").size(), 1u);

  services_->OnEngine(true, true);  // pause
  EXPECT_TRUE(Spin([&] { return LockFree(); })) << Inhibitors();
  services_->OnStatus(torrent_state::kDownloading, 0.2, true);
  services_->OnEngine(true, false);  // resume
  EXPECT_TRUE(Spin([&] { return LockHeld(); })) << Inhibitors();

  services_->OnFinished();
  EXPECT_TRUE(Spin([&] { return LockFree(); })) << Inhibitors();
  // Seeding after the end keeps the machine free to sleep.
  services_->OnStatus(torrent_state::kSeeding, 1.0, false);
  services_->OnEngine(true, false);
  RoundTrip(G_BUS_TYPE_SYSTEM);
  EXPECT_TRUE(LockFree()) << Inhibitors();
  EXPECT_EQ(MockCalls(LogindCalls(), "Inhibit").size(), 2u);
}

TEST_F(BusServicesTest, ErrorsClosingAndTheEndOfTheProgramLetTheLockGo) {
  StartLogind();
  using Services = std::unique_ptr<DesktopServices>;
  const std::vector<std::pair<const char*, std::function<void(Services&)>>> endings = {
      {"torrent error", [](Services& services) { services->OnFailed(); }},
      {"window closing", [](Services& services) { services->OnClosing(); }},
      {"services gone", [](Services& services) { services.reset(); }},
  };
  for (const auto& [name, end] : endings) {
    MakeServices();
    services_->OnEngine(true, false);
    ASSERT_TRUE(Spin([&] { return LockHeld(); })) << name;
    end(services_);
    EXPECT_TRUE(Spin([&] { return LockFree(); })) << name << ": " << Inhibitors();
    services_.reset();
  }
}

TEST_F(BusServicesTest, ALockThatArrivesAfterThePauseIsLetGoAtOnce) {
  StartLogind();
  MakeServices();
  // Start and pause within the same turn of the loop: the answer comes later.
  services_->OnEngine(true, false);
  services_->OnEngine(true, true);
  ASSERT_TRUE(Spin([&] { return MockCalls(LogindCalls(), "Inhibit").size() == 1; }));
  // logind has answered before it answers the round trip; the answer has been
  // handled once the loop is drained.
  RoundTrip(G_BUS_TYPE_SYSTEM);
  EXPECT_TRUE(Spin([&] { return LockFree(); })) << Inhibitors();
  EXPECT_EQ(MockCalls(LogindCalls(), "Inhibit").size(), 1u);
}

TEST_F(BusServicesTest, WithoutLogindOrWithoutABusThereIsOneLogLineAndNoWait) {
  // No bus first: a connection once made stays the process's for that bus.
  const struct {
    const char* name;
    bool bus;
  } rows[] = {{"no system bus at all", false}, {"bus without logind", true}};
  for (const auto& row : rows) {
    const std::string missing = "unix:path=" + (Sandbox() / "none.sock").string();
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", row.bus ? system_->Address().c_str() : missing.c_str(), 1);
    log_.clear();
    MakeServices();
    const auto before = std::chrono::steady_clock::now();
    services_->OnEngine(true, false);
    services_->OnStatus(torrent_state::kDownloading, 0.1, false);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 200ms) << row.name;
    ASSERT_TRUE(Spin([&] { return !log_.empty(); })) << row.name;
    // Later records ask no more and say nothing more.
    for (int i = 0; i < 5; ++i) {
      services_->OnEngine(true, true);
      services_->OnEngine(true, false);
      services_->OnStatus(torrent_state::kDownloading, 0.2 + i * 0.1, false);
    }
    if (row.bus) RoundTrip(G_BUS_TYPE_SYSTEM);
    EXPECT_EQ(log_.size(), 1u) << row.name << ": " << log_.front();
    services_.reset();
  }
}

class NotificationTest : public BusServicesTest,
                         public testing::WithParamInterface<std::pair<WindowPresence, int>> {};

TEST_P(NotificationTest, AFinishTheyDoNotSeeIsToldOnceAndItsClickRaisesTheWindow) {
  StartNotifications();
  const fs::path monitor = Sandbox() / "monitor.out";
  Outcome monitoring = session_->StartMonitor("com.canonical.Unity.LauncherEntry", monitor);
  ASSERT_TRUE(monitoring) << monitoring.message();
  presence_ = GetParam().first;
  const int expected = GetParam().second;
  MakeServices();
  services_->OnEngine(true, false);
  services_->OnStatus(torrent_state::kDownloading, 0.9, false);
  services_->OnFinished();
  services_->OnFinished();  // the engine may report the finish twice

  // The finish hides the dock's bar and then sends the notification (if any)
  // on the same connection: once the hiding is seen, a round trip on that
  // connection finds the mock's record complete.
  const std::string uri = std::string("application://") + kLauncher;
  ASSERT_TRUE(Spin([&] {
    const auto updates = LauncherUpdates(ReadFileBytes(monitor), uri);
    return !updates.empty() && !updates.back().visible;
  }));
  RoundTrip(G_BUS_TYPE_SESSION, kNotifications, "/org/freedesktop/Notifications", kNotifications,
            "GetServerInformation");
  const auto notes = MockCalls(NotifyCalls(), "Notify");
  ASSERT_EQ(notes.size(), size_t(expected));
  if (expected == 0) return;
  EXPECT_NE(notes[0].find("Notify \"DownLoader\" 0 \"\" \"DownLoader\" \"下载完成，点击开始游戏\" "
                          "[\"default\""),
            std::string::npos)
      << notes[0];

  // Another client's notification clicked, then ours (the mock numbered it 1).
  auto click = [&](const char* id, const char* action) {
    return session_->Call(kNotifications, "/org/freedesktop/Notifications",
                          "org.freedesktop.DBus.Mock.EmitSignal",
                          {kNotifications, "ActionInvoked", "us",
                           std::string("[<uint32 ") + id + ">, <'" + action + "'>]"});
  };
  ASSERT_TRUE(click("7", "default"));
  ASSERT_TRUE(click("1", "other"));
  ASSERT_TRUE(click("1", "default"));
  // Signals of one sender arrive in order: the first two were heard by then.
  EXPECT_TRUE(Spin([&] { return raised_ > 0; }));
  EXPECT_EQ(raised_, 1);
}

INSTANTIATE_TEST_SUITE_P(Presence, NotificationTest,
                         testing::Values(std::pair{WindowPresence{true, false}, 1},
                                         std::pair{WindowPresence{false, false}, 1},
                                         std::pair{WindowPresence{false, true}, 0}));

TEST_F(BusServicesTest, WithoutANotificationServiceNothingHappens) {
  MakeServices();
  presence_ = {true, false};
  services_->OnFinished();
  services_->OnFinished();
  auto said = [&] {
    return std::count_if(log_.begin(), log_.end(), [](const std::string& line) {
      return line.find("notification") != std::string::npos;
    });
  };
  EXPECT_TRUE(Spin([&] { return said() > 0; }));
  RoundTrip(G_BUS_TYPE_SESSION);
  EXPECT_EQ(said(), 1);
  EXPECT_EQ(raised_, 0);
}

TEST_F(BusServicesTest, DocksSeeTheProgressOfTheGamesLauncherAndItsEnd) {
  const fs::path monitor = Sandbox() / "monitor.out";
  Outcome monitoring = session_->StartMonitor("com.canonical.Unity.LauncherEntry", monitor);
  ASSERT_TRUE(monitoring) << monitoring.message();
  MakeServices();
  services_->OnEngine(true, false);
  services_->OnStatus(torrent_state::kDownloading, 0.25, false);
  services_->OnStatus(torrent_state::kDownloading, 0.25, false);  // no news, no signal
  services_->OnStatus(torrent_state::kDownloading, 0.5, false);
  services_->OnEngine(true, true);  // paused: the bar stays
  services_->OnFinished();
  const std::string uri = std::string("application://") + kLauncher;
  const std::vector<LauncherUpdate> expected = {
      {0.0, true}, {0.25, true}, {0.5, true}, {1.0, false}};
  EXPECT_TRUE(Spin([&] {
    return LauncherUpdates(ReadFileBytes(monitor), uri).size() >= expected.size();
  })) << ReadFileBytes(monitor);
  EXPECT_EQ(LauncherUpdates(ReadFileBytes(monitor), uri), expected) << ReadFileBytes(monitor);
}

TEST(TrustedLauncherTest, MarksTheLauncherOrSaysWhyNot) {
  const fs::path folder = testing_support::MakeTempFolder("trust");
  const fs::path launcher = folder / "start.desktop";
  testing_support::WriteFileBytes(launcher, "[Desktop Entry]\nType=Application\nExec=true\n");
  const Outcome marked = MarkLauncherTrusted(launcher);
  if (marked) {
    // A desktop that keeps metadata reads the mark back.
    GFile* file = g_file_new_for_path(launcher.c_str());
    GFileInfo* info =
        g_file_query_info(file, "metadata::trusted", G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(g_file_info_get_attribute_string(info, "metadata::trusted"), "true");
    g_object_unref(info);
    g_object_unref(file);
  } else {
    EXPECT_FALSE(marked.message().empty());
  }
  const Outcome missing = MarkLauncherTrusted(folder / "gone.desktop");
  EXPECT_FALSE(missing);
  EXPECT_FALSE(missing.message().empty());
  testing_support::RemoveTree(folder);
}

}  // namespace
}  // namespace desktop
