// The downloader and the desktop around it: logind's sleep lock, the
// notification at the end and the dock's progress, with logind and the
// notification service mocked on buses of the test's own and a monitor
// standing in for the dock.
#include <signal.h>

#include "tests/e2e/e2e_fixture.h"
#include "tests/support/dbus/private_bus.h"
#include "ui/skin/ids/downloader_ids.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing_support::LauncherUpdate;
using testing_support::LauncherUpdates;
using testing_support::MockCalls;
using testing_support::PrivateBus;
using testing_support::ReadFileBytes;
using testing_support::WaitFor;

constexpr char kLogind[] = "org.freedesktop.login1";
constexpr char kNotifications[] = "org.freedesktop.Notifications";
// The package's install.ini names the launcher 《凯斯特兰》.lnk.
constexpr char kAppUri[] = "application://《凯斯特兰》.desktop";

class DesktopTest : public DownloaderTest {
 protected:
  void SetUp() override {
    DownloaderTest::SetUp();
    if (HasFatalFailure()) return;
    const fs::path buses = Sandbox() / "buses";
    fs::create_directories(buses);
    auto system = PrivateBus::Start(buses, "system");
    ASSERT_TRUE(system) << system.outcome().message();
    system_ = std::move(*system);
    auto session = PrivateBus::Start(buses, "session");
    ASSERT_TRUE(session) << session.outcome().message();
    session_ = std::move(*session);
    Outcome logind = system_->StartMock("logind", kLogind, LogindCalls());
    ASSERT_TRUE(logind) << logind.message();
    Outcome notifications =
        session_->StartMock("notification_daemon", kNotifications, NotifyCalls());
    ASSERT_TRUE(notifications) << notifications.message();
    Outcome monitor = session_->StartMonitor("com.canonical.Unity.LauncherEntry", Monitor());
    ASSERT_TRUE(monitor) << monitor.message();
    install_->SetEnv("DBUS_SYSTEM_BUS_ADDRESS", system_->Address());
    install_->SetEnv("DBUS_SESSION_BUS_ADDRESS", session_->Address());
  }
  void TearDown() override {
    if (install_ && install_->Running()) {
      install_->Signal(SIGKILL);
      install_->WaitForExit(5s);
    }
    system_.reset();
    session_.reset();
    DownloaderTest::TearDown();
  }

  fs::path LogindCalls() const { return Sandbox() / "buses" / "logind-calls.log"; }
  fs::path NotifyCalls() const { return Sandbox() / "buses" / "notify-calls.log"; }
  fs::path Monitor() const { return Sandbox() / "buses" / "launcher-entry.out"; }

  std::string Inhibitors() const {
    return system_
        ->Call(kLogind, "/org/freedesktop/login1", "org.freedesktop.login1.Manager.ListInhibitors")
        .value_or("<no answer>");
  }
  bool LockHeld() const {
    return Inhibitors().find("('sleep', 'DownLoader', '正在下载游戏', 'block'") !=
           std::string::npos;
  }
  // An empty list prints as "(@a(ssssuu) [],)".
  bool LockFree() const { return Inhibitors().find(" [],)") != std::string::npos; }
  std::size_t Requests() const { return MockCalls(LogindCalls(), "Inhibit").size(); }
  std::size_t Notifications() const { return MockCalls(NotifyCalls(), "Notify").size(); }
  std::vector<LauncherUpdate> Updates() const {
    return LauncherUpdates(ReadFileBytes(Monitor()), kAppUri);
  }
  bool BarHidden() const {
    const auto updates = Updates();
    return !updates.empty() && !updates.back().visible;
  }

  std::unique_ptr<PrivateBus> system_;
  std::unique_ptr<PrivateBus> session_;
};

TEST_F(DesktopTest, TheMachineStaysAwakeWhileDownloadingButNotWhilePausedOrAfterSigterm) {
  StartSwarm(/*seederLimit=*/1024 * 1024, /*webSeed=*/false);
  ASSERT_TRUE(install_->Start());
  ASSERT_TRUE(WaitForEvent("open", 30s)) << install_->Log();
  EXPECT_TRUE(LockFree()) << "no lock before the start: " << Inhibitors();

  ASSERT_TRUE(Click(downloader_ids::kBtnStart));
  EXPECT_TRUE(WaitFor([&] { return LockHeld(); }, 30s)) << Inhibitors() << install_->Log();
  // The dock shows the bar of the game's launcher while it downloads.
  EXPECT_TRUE(WaitFor(
      [&] {
        for (const auto& update : Updates()) {
          if (update.visible && update.progress > 0 && update.progress < 1) return true;
        }
        return false;
      },
      60s))
      << ReadFileBytes(Monitor());

  ASSERT_TRUE(Click(downloader_ids::kBtnPause));
  EXPECT_TRUE(WaitFor([&] { return LockFree(); }, 15s)) << Inhibitors();
  EXPECT_TRUE(install_->Running());
  ASSERT_TRUE(Click(downloader_ids::kBtnPause));
  EXPECT_TRUE(WaitFor([&] { return LockHeld(); }, 15s)) << Inhibitors();

  // The lock goes with the close, not with the process: the engine's last
  // saves keep it alive for seconds more.
  install_->Signal(SIGTERM);
  EXPECT_TRUE(WaitFor([&] { return LockFree(); }, 20s)) << Inhibitors();
  EXPECT_TRUE(install_->Running());
  EXPECT_EQ(install_->WaitForExit(20s), 0);
  EXPECT_EQ(Requests(), 2u) << ReadFileBytes(LogindCalls());
  EXPECT_TRUE(WaitFor([&] { return BarHidden(); }, 10s)) << ReadFileBytes(Monitor());
  EXPECT_EQ(Notifications(), 0u);
}

TEST_F(DesktopTest, AMinimisedPlayerIsToldOnceAtTheFinishAndTheClickBringsTheWindowBack) {
  StartSwarm(/*seederLimit=*/4 * 1024 * 1024, /*webSeed=*/false);
  ASSERT_TRUE(install_->Start());
  auto window = FindWindow("DownLoader", 30s);
  ASSERT_TRUE(window) << install_->Log();
  ASSERT_TRUE(WaitForEvent("open", 30s));
  ASSERT_TRUE(Click(downloader_ids::kBtnStart));
  ASSERT_TRUE(WaitFor([&] { return Requests() > 0; }, 30s)) << install_->Log();
  // Minimised the way a window manager does it (the test's X server has none):
  // the window is unmapped without the program asking.
  ASSERT_TRUE(Capture("xdotool windowunmap --sync " + std::to_string(*window)));
  ASSERT_FALSE(WindowExists("DownLoader"));

  ASSERT_TRUE(WaitForEvent("finish", 180s)) << install_->Log();
  EXPECT_TRUE(WaitFor([&] { return LockFree(); }, 20s)) << Inhibitors();
  ASSERT_TRUE(WaitFor([&] { return Notifications() > 0; }, 20s)) << install_->Log();
  const auto notes = MockCalls(NotifyCalls(), "Notify");
  EXPECT_NE(notes[0].find("\"DownLoader\" \"下载完成，点击开始游戏\" [\"default\""),
            std::string::npos)
      << notes[0];
  EXPECT_TRUE(WaitFor([&] { return BarHidden(); }, 10s)) << ReadFileBytes(Monitor());

  // The player clicks the notification (the mock numbered it 1).
  ASSERT_TRUE(session_->Call(kNotifications, "/org/freedesktop/Notifications",
                             "org.freedesktop.DBus.Mock.EmitSignal",
                             {kNotifications, "ActionInvoked", "us", "[<uint32 1>, <'default'>]"}));
  ASSERT_TRUE(FindWindow("DownLoader", 20s)) << install_->Log();

  ASSERT_TRUE(Click(downloader_ids::kBtnInstall));
  EXPECT_EQ(install_->WaitForExit(20s), 0);
  EXPECT_EQ(Notifications(), 1u) << ReadFileBytes(NotifyCalls());
  EXPECT_TRUE(LockFree());
}

TEST_F(DesktopTest, APlayerWatchingTheWindowAtTheFinishGetsNoNotification) {
  StartSwarm();
  ASSERT_TRUE(install_->Start());
  auto window = FindWindow("DownLoader", 30s);
  ASSERT_TRUE(window) << install_->Log();
  ASSERT_TRUE(WaitForEvent("open", 30s));
  ASSERT_TRUE(Capture("xdotool windowfocus --sync " + std::to_string(*window)));
  ASSERT_TRUE(Click(downloader_ids::kBtnStart));
  ASSERT_TRUE(WaitForEvent("finish", 180s)) << install_->Log();
  EXPECT_TRUE(WaitFor([&] { return BarHidden(); }, 20s)) << ReadFileBytes(Monitor());
  EXPECT_TRUE(WaitFor([&] { return LockFree(); }, 20s)) << Inhibitors();
  EXPECT_GE(Requests(), 1u) << "the lock was taken at the start";

  ASSERT_TRUE(Click(downloader_ids::kBtnInstall));
  EXPECT_EQ(install_->WaitForExit(20s), 0);
  EXPECT_EQ(Notifications(), 0u) << ReadFileBytes(NotifyCalls());
}

}  // namespace
}  // namespace e2e
