// The downloader as a player meets it: a real window on the test's X server,
// clicked with xdotool, downloading the demo game from a loopback swarm and
// reporting to a loopback statistics sink.
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <libtorrent/alert_types.hpp>
#include <libtorrent/read_resume_data.hpp>
#include <libtorrent/session.hpp>
#include <libtorrent/torrent_info.hpp>
#include <thread>

#include "tests/e2e/e2e_fixture.h"
#include "ui/skin/ids/downloader_ids.h"
#include "ui/skin/ids/exit_confirm_ids.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::WaitFor;

// Adds the game to a session of our own with the downloader's resume data
// and has the library check every piece against the files on disk, as a
// forced full check does; the share of pieces found whole, in millionths.
int ForcedFullCheck(const fs::path& torrentFile, const fs::path& resumeFile,
                    const fs::path& savePath) {
  lt::settings_pack settings;
  settings.set_str(lt::settings_pack::listen_interfaces, "127.0.0.1:0");
  for (auto off : {lt::settings_pack::enable_dht, lt::settings_pack::enable_lsd,
                   lt::settings_pack::enable_upnp, lt::settings_pack::enable_natpmp})
    settings.set_bool(off, false);
  settings.set_int(lt::settings_pack::alert_mask, lt::alert_category::status);
  lt::session session(settings);
  const std::string resume = ReadFileBytes(resumeFile);
  lt::error_code ec;
  lt::add_torrent_params params = lt::read_resume_data(resume, ec);
  if (ec) return -1;
  params.ti = std::make_shared<lt::torrent_info>(torrentFile.string());
  params.save_path = savePath.string();
  params.trackers.clear();
  params.url_seeds.clear();
  params.flags &= ~(lt::torrent_flags::paused | lt::torrent_flags::auto_managed);
  params.flags |= lt::torrent_flags::upload_mode;  // never fetch anything
  lt::torrent_handle torrent = session.add_torrent(std::move(params));
  int checks = 0;
  auto waitForCheck = [&](int count) {
    return WaitFor(
        [&] {
          std::vector<lt::alert*> alerts;
          session.pop_alerts(&alerts);
          for (lt::alert* alert : alerts)
            checks += lt::alert_cast<lt::torrent_checked_alert>(alert) != nullptr;
          return checks >= count;
        },
        60s, 50ms);
  };
  if (!waitForCheck(1)) return -2;
  torrent.force_recheck();
  if (!waitForCheck(2)) return -3;
  return torrent.status().progress_ppm;
}

TEST_F(DownloaderTest, FirstRunDownloadsFinishesAndStartsTheGame) {
  ASSERT_NO_FATAL_FAILURE(DownloadToTheFinish());

  // Completion: the channel file and the desktop launcher are in place.
  EXPECT_EQ(ReadFileBytes(GameFolder() / "union.db"),
            ReadFileBytes(install_->Folder() / "union.db"));
  // The launcher is placed right after the "finish" report.
  EXPECT_TRUE(WaitForDesktopLauncher(10s)) << install_->Log();
  for (const char* name : {"GameLauncher.exe", "union.db"}) {
    EXPECT_TRUE(fs::exists(GameFolder() / name)) << name;
  }

  // "开始游戏" starts the launcher and the downloader goes away by itself.
  ASSERT_TRUE(Click(downloader_ids::kBtnInstall));
  ASSERT_TRUE(WaitForEvent("launch", 20s));
  EXPECT_TRUE(WaitFor([&] { return fs::exists(GameFolder() / "launched.txt"); }, 10s))
      << "launcher mode " << std::oct
      << static_cast<int>(fs::status(GameFolder() / "GameLauncher.exe").permissions());
  EXPECT_EQ(install_->WaitForExit(20s), 0);

  const std::vector<Report> reports = Reports();
  std::vector<std::string> events = Events();
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(events[0], "open");
  EXPECT_EQ(events[1], "begin");
  EXPECT_EQ(events.back(), "launch");
  EXPECT_EQ(std::count(events.begin(), events.end(), "close"), 0);
  // Whole percentages go up while downloading; the last ones may fall into the
  // finished state, which reports no progress.
  int last = 0;
  for (const auto& report : reports) {
    if (report.event != "progress") continue;
    EXPECT_GT(report.progress, last);
    last = report.progress;
  }
  EXPECT_LE(last, 100);
  // dl.ini remembers the folder of the start.
  EXPECT_NE(ReadFileBytes(install_->Folder() / "dl.ini")
                .find("PATH=" + install_->DefaultDownloadFolder().string()),
            std::string::npos);
}

// The game brings its own union.db; the channel's copy replaces it in the game
// folder without damaging the torrent: a restart with no peer at all finishes
// from what is on disk, and a full check finds every piece whole.
TEST_F(DownloaderTest, CompletionLeavesTheTorrentsDataWholeAcrossARestart) {
  StartSwarm();
  ASSERT_TRUE(install_->Start());
  ASSERT_TRUE(WaitForEvent("open", 30s));
  ASSERT_TRUE(Click(downloader_ids::kBtnStart));
  ASSERT_TRUE(WaitForEvent("finish", 180s)) << install_->Log();
  const std::string channelFile = ReadFileBytes(install_->Folder() / "union.db");
  EXPECT_EQ(ReadFileBytes(GameFolder() / "union.db"), channelFile);
  ASSERT_TRUE(Click(downloader_ids::kBtnClose));
  ASSERT_EQ(install_->WaitForExit(30s), 0) << install_->Log();

  // Nobody to download from: whatever the restart needs must be on disk.
  swarm_.reset();
  ForgetReports();
  ASSERT_TRUE(install_->Start());
  ASSERT_TRUE(WaitForEvent("open", 30s));
  ASSERT_TRUE(Click(downloader_ids::kBtnStart));
  ASSERT_TRUE(WaitForEvent("continue", 20s));
  EXPECT_TRUE(WaitForEvent("finish", 60s)) << install_->Log();
  for (const Report& report : Reports()) EXPECT_NE(report.event, "progress") << report.progress;
  EXPECT_EQ(ReadFileBytes(GameFolder() / "union.db"), channelFile);
  ASSERT_TRUE(Click(downloader_ids::kBtnClose));
  ASSERT_EQ(install_->WaitForExit(30s), 0) << install_->Log();

  fs::path resumeFile;
  for (const auto& entry : fs::directory_iterator(install_->Folder()))
    if (entry.path().extension() == ".cfg") resumeFile = entry.path();
  ASSERT_FALSE(resumeFile.empty());
  EXPECT_EQ(ForcedFullCheck(install_->Folder() / "download.torrent", resumeFile,
                            install_->DefaultDownloadFolder()),
            1000000);
  EXPECT_EQ(ReadFileBytes(GameFolder() / "union.db"), channelFile);
}

TEST_F(DownloaderTest, ClosingMidDownloadAsksAndARestartContinues) {
  StartSwarm(/*seederLimit=*/1024 * 1024, /*webSeed=*/false);
  ASSERT_TRUE(install_->Start());
  ASSERT_TRUE(WaitForEvent("open", 30s));
  ASSERT_TRUE(Click(downloader_ids::kBtnStart));
  ASSERT_TRUE(WaitForEvent("progress", 60s)) << install_->Log();

  // Pause, then resume: the engine reports the torrent resumed once more.
  auto resumes = [&] {
    const std::string log = install_->Log();
    std::size_t count = 0;
    for (auto at = log.find("torrent_resumed_alert"); at != std::string::npos;
         at = log.find("torrent_resumed_alert", at + 1)) {
      ++count;
    }
    return count;
  };
  const std::size_t resumedBefore = resumes();
  ASSERT_TRUE(Click(downloader_ids::kBtnPause));
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(Click(downloader_ids::kBtnPause));
  EXPECT_TRUE(WaitFor([&] { return resumes() > resumedBefore; }, 15s)) << install_->Log();

  // Keep downloading with a limit: the window stays.
  ASSERT_TRUE(Click(downloader_ids::kBtnClose));
  ASSERT_TRUE(FindWindow("CONFIRM", 10s));
  ASSERT_TRUE(Click(exit_confirm_ids::kBtnOK, "CONFIRM", "exit_confirm.xml"));
  EXPECT_TRUE(WaitFor([] { return !WindowExists("CONFIRM"); }, 10s));
  EXPECT_TRUE(install_->Running());

  // Quit now: "close" with the last percentage, then the process ends.
  ASSERT_TRUE(Click(downloader_ids::kBtnClose));
  ASSERT_TRUE(FindWindow("CONFIRM", 10s));
  ASSERT_TRUE(Click("cbExit", "CONFIRM", "exit_confirm.xml"));
  ASSERT_TRUE(Click(exit_confirm_ids::kBtnOK, "CONFIRM", "exit_confirm.xml"));
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(install_->WaitForExit(20s), 0);
  EXPECT_LE(std::chrono::steady_clock::now() - started, 12s);
  std::vector<Report> reports = Reports();
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().event, "close");
  int lastProgress = 0;
  for (const auto& r : reports) {
    if (r.event == "progress") lastProgress = r.progress;
  }
  EXPECT_EQ(reports.back().progress, lastProgress);
  EXPECT_NE(install_->Log().find("Break Session Loop"), std::string::npos);

  // The next run offers to continue and goes on from where it was.
  ForgetReports();
  ASSERT_TRUE(install_->Start());
  ASSERT_TRUE(WaitForEvent("open", 30s));
  ASSERT_TRUE(Click(downloader_ids::kBtnStart));
  ASSERT_TRUE(WaitForEvent("continue", 10s));
  ASSERT_TRUE(WaitForEvent("progress", 60s));
  for (const auto& r : Reports()) {
    if (r.event == "progress") {
      EXPECT_GE(r.progress, lastProgress);
      break;
    }
  }
  install_->Signal(SIGTERM);
  EXPECT_EQ(install_->WaitForExit(20s), 0);
}

TEST_F(DownloaderTest, WindowManagerCloseAndSigtermEndTheProcessCleanly) {
  ASSERT_TRUE(install_->Start());
  auto window = FindWindow("DownLoader", 30s);
  ASSERT_TRUE(window) << install_->Log();
  ASSERT_TRUE(WaitForEvent("open", 20s));
  // The window carries the program's icon (width and height lead the property).
  const auto icon = Capture("xprop -id " + std::to_string(*window) + " _NET_WM_ICON");
  ASSERT_TRUE(icon);
  EXPECT_NE(icon->find("Icon (100 x 100)"), std::string::npos)
      << "[" << icon->substr(0, 300) << "]";
  ASSERT_TRUE(RequestClose(*window));
  EXPECT_EQ(install_->WaitForExit(20s), 0);
  EXPECT_EQ(Events(), (std::vector<std::string>{"open", "close"}));

  ForgetReports();
  ASSERT_TRUE(install_->Start());
  ASSERT_TRUE(WaitForEvent("open", 30s));
  install_->Signal(SIGTERM);
  EXPECT_EQ(install_->WaitForExit(20s), 0) << install_->Log();
  EXPECT_EQ(Events(), (std::vector<std::string>{"open", "close"}));

  // A request that comes while the program is still starting waits for the
  // window, then ends the run the same way.
  ForgetReports();
  const std::size_t logged = install_->Log().size();
  ASSERT_TRUE(install_->Start());
  // The banner is written once the program has taken over the signals.
  ASSERT_TRUE(
      WaitFor([&] { return install_->Log().find("Program Start", logged) != std::string::npos; },
              20s, 10ms));
  install_->Signal(SIGTERM);
  EXPECT_EQ(install_->WaitForExit(30s), 0) << install_->Log();
  EXPECT_TRUE(fs::is_empty(install_->Folder() / "crash_reports") ||
              !fs::exists(install_->Folder() / "crash_reports"));
}

TEST_F(DownloaderTest, MissingOrUnreadableTorrentShowsTheDebugBoxAndOffersNoStart) {
  struct Case {
    const char* what;
    const char* bytes;  // null: no file
  } cases[] = {{"missing", nullptr},
               {"unreadable", "d8:announce35:http://127.0.0.1:1/announce4:info"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetReports();
    fs::remove(install_->Folder() / "download.torrent");
    if (c.bytes) testing_support::WriteFileBytes(install_->Folder() / "download.torrent", c.bytes);
    ASSERT_TRUE(install_->Start());
    auto box = FindWindow("DEBUG", 30s);
    ASSERT_TRUE(box) << install_->Log();
    PressKey(*box, "Return");
    EXPECT_TRUE(WaitFor([] { return !WindowExists("DEBUG"); }, 10s));
    ASSERT_TRUE(FindWindow("DownLoader", 10s));
    EXPECT_TRUE(Events().empty());
    // The start button is there but takes no click: no box about disk space.
    ASSERT_TRUE(Click(downloader_ids::kBtnStart));
    EXPECT_FALSE(FindWindow("警告", 5s));
    install_->Signal(SIGTERM);
    EXPECT_EQ(install_->WaitForExit(20s), 0);
    EXPECT_EQ(Events(), (std::vector<std::string>{"close"}));
  }
}

TEST_F(DownloaderTest, ATorrentErrorIsShownToThePlayer) {
  StartSwarm();
  // A file where the game folder must go: the engine cannot create it.
  testing_support::WriteFileBytes(GameFolder(), "in the way");
  ASSERT_TRUE(install_->Start());
  ASSERT_TRUE(WaitForEvent("open", 30s));
  ASSERT_TRUE(Click(downloader_ids::kBtnStart));
  auto box = FindWindow("游戏下载器", 60s);
  ASSERT_TRUE(box) << install_->Log();
  PressKey(*box, "Return");
  install_->Signal(SIGTERM);
  EXPECT_EQ(install_->WaitForExit(20s), 0);
}

}  // namespace
}  // namespace e2e
