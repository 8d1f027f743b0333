// The main window on the test's X display with a real engine: what the start
// page offers when the torrent cannot be used, and what the player finds when
// the finish page appears. The statistics sink listens on the build's address.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/torrent_info.hpp>
#include <libtorrent/write_resume_data.hpp>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/core/folders.h"
#include "base/core/utf8_path.h"
#include "base/log/log_file.h"
#include "engine/bt.h"
#include "engine/resume_file.h"
#include "tests/support/http/http_recorder.h"
#include "tests/support/sandbox.h"
#include "tools/demo_game/demo_game.h"
#include "ui/folder/download_folder.h"
#include "ui/main/downloader_pages.h"
#include "ui/main/downloader_window.h"
#include "ui/main/tests/window_test_desktop.h"
#include "ui/skin/ids/downloader_ids.h"
#include "ui/toolkit/control.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/tests/gui_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

constexpr std::uint16_t kStatsPort = 18080;  // the build's statistics address
constexpr char kGameName[] = "KestraneGame";
constexpr char kChannelFile[] = "[UNION]\r\nAPPID=10000001\r\nID=17";
constexpr char kLoadFailed[] = "加载种子文件失败";

// The torrent thread as the program runs it; on leaving, the engine is
// stopped and the window pumped until the loop has ended.
class TorrentThread {
 public:
  explicit TorrentThread(CDlgDownloader& window) : window_(window) {
    thread_ = std::thread([this] {
      window_.Engine().SetErrorCallback(&CDlgDownloader::OnTorrentError);
      window_.Engine().RunAlertLoop(&CDlgDownloader::OnTorrentStatus, &window_);
      ended_ = true;
    });
  }
  ~TorrentThread() {
    window_.Engine().Stop();
    EXPECT_TRUE(guitest::PumpUntil([this] { return ended_.load(); }, 60s));
    thread_.join();
  }

 private:
  CDlgDownloader& window_;
  std::atomic<bool> ended_{false};
  std::thread thread_;
};

struct Box {
  std::string text;
  std::string caption;
};

class DownloaderWindowGuiTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    sandbox_ = testing_support::MakeTempFolder("window-gui");
    work_ = sandbox_ / "vrel";
    fs::create_directories(work_);
    previous_ = fs::current_path();
    fs::current_path(work_);
    desktop_ = std::make_unique<window_test::TestDesktop>(sandbox_);
    // The window keeps dl.ini and looks for install.ini beside the executable;
    // this test program has a folder of its own for them.
    exeFolder_ = GetModuleFolder();
    ClearExecutableFolder();
    WriteFileBytes(work_ / "union.db", kChannelFile);
    testing_support::HttpRecorder::Options options;
    options.port = kStatsPort;
    stats_ = std::make_unique<testing_support::HttpRecorder>(options);
    ASSERT_TRUE(stats_->IsUp());
    log_ = std::make_unique<CLogFile>(sandbox_ / "logs", &CLogFile::LocalNow);
    toolkit::SetMessageBoxHook([this](const toolkit::MessageBoxRequest& box) {
      boxes_.push_back({box.text, box.caption});
      return std::optional<int>(toolkit::kAnswerOk);
    });
  }

  void TearDown() override {
    window_.reset();
    toolkit::SetMessageBoxHook(nullptr);
    stats_.reset();
    fs::current_path(previous_);
    desktop_.reset();
    ClearExecutableFolder();
    testing_support::RemoveTree(sandbox_);
    GuiTest::TearDown();
  }

  void ClearExecutableFolder() {
    std::error_code ec;
    for (const char* name : {"dl.ini", "install.ini"}) fs::remove(exeFolder_ / name, ec);
  }

  // The demo game, complete in <sandbox>/dl, and its torrent as download.torrent.
  void WriteGame(bool launcherAttribute) {
    demo_game::Options game;
    game.payloadParent = sandbox_ / "dl";
    game.torrentFile = work_ / kTorrentFileName;
    game.totalBytes = 3 * 1024 * 1024;
    game.trackerPort = 1;  // nobody there
    game.webSeedPort = 1;
    game.launcherExecutableAttribute = launcherAttribute;
    Outcome generated = demo_game::Generate(game);
    ASSERT_TRUE(generated) << generated.message();
    torrent_ = std::make_shared<lt::torrent_info>(PathToUtf8(game.torrentFile));
  }
  fs::path GameFolder() const { return sandbox_ / "dl" / kGameName; }

  void OpenWindow() {
    auto engine = std::make_unique<CBT>(LoopbackEngineConfig(), log_.get());
    (void)engine->LoadTorrent();  // one case opens the window on a damaged torrent
    engine->SetResumeFolder(work_);
    window_ = std::make_unique<CDlgDownloader>(std::move(engine));
    ASSERT_TRUE(window_->Create(nullptr, "DownLoader"));
    guitest::ShowAt(*window_, "DownLoader", 40, 30);
  }

  int Page() { return window_->FindControl<toolkit::TabLayout>(downloader_ids::kTools)->CurSel(); }
  std::string Text(const char* control) {
    return window_->FindControl<toolkit::Label>(control)->Text();
  }

  // A real click in the middle of the control, as the player makes it.
  void ClickOn(const char* control) {
    const toolkit::Rect origin = guitest::Origin(*window_);
    const toolkit::Rect& pos = window_->FindControl(control)->Pos();
    const int x = origin.left + (pos.left + pos.right) / 2;
    const int y = origin.top + (pos.top + pos.bottom) / 2;
    guitest::Xdotool("mousemove " + std::to_string(x + 3) + " " + std::to_string(y + 3));
    guitest::PumpFor(100ms);
    guitest::Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    guitest::PumpFor(500ms);
  }

  // The "finish" reports the window has raised so far: each is logged as it is
  // handed to the report sender, before any network I/O.
  std::size_t FinishReportsRaised() const {
    std::size_t count = 0;
    std::error_code ec;
    for (fs::directory_iterator it(exeFolder_ / "logs", ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::string text = ReadFileBytes(it->path());
      for (auto at = text.find("eventType=finish&"); at != std::string::npos;
           at = text.find("eventType=finish&", at + 1))
        ++count;
    }
    return count;
  }

  std::vector<std::string> Events() const {
    std::vector<std::string> events;
    for (const auto& request : stats_->Requests()) {
      const auto at = request.body.find("eventType=");
      if (at == std::string::npos) continue;
      events.push_back(request.body.substr(at + 10, request.body.find('&', at) - at - 10));
    }
    return events;
  }

  fs::path sandbox_, work_, previous_, exeFolder_;
  std::unique_ptr<window_test::TestDesktop> desktop_;
  std::unique_ptr<testing_support::HttpRecorder> stats_;
  std::unique_ptr<CLogFile> log_;
  std::shared_ptr<lt::torrent_info> torrent_;
  std::vector<Box> boxes_;
  std::unique_ptr<CDlgDownloader> window_;
};

TEST_F(DownloaderWindowGuiTest, AnUnreadableTorrentLeavesNothingToStart) {
  WriteFileBytes(work_ / kTorrentFileName, "d8:announce35:http://127.0.0.1:1/announce4:info");
  OpenWindow();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, kLoadFailed);
  EXPECT_EQ(boxes_[0].caption, "DEBUG");
  EXPECT_FALSE(window_->FindControl(downloader_ids::kBtnStart)->IsEnabled());
  EXPECT_NE(Text(downloader_ids::kTxtPath), "test1123435");  // no placeholder posing as a folder
  // After the box the page itself says why nothing can start, where the
  // folder would stand.
  EXPECT_EQ(Text(downloader_ids::kTxtPath), "种子文件无法读取：文件已损坏，不是完整的种子文件");

  ClickOn(downloader_ids::kBtnStart);
  EXPECT_EQ(boxes_.size(), 1u) << (boxes_.size() > 1 ? boxes_.back().text : "");
  EXPECT_EQ(Page(), kPagePrepare);
  EXPECT_EQ(Text(downloader_ids::kLabel), "种子文件无法读取：文件已损坏，不是完整的种子文件");
  EXPECT_TRUE(Events().empty());
}

TEST_F(DownloaderWindowGuiTest, ATorrentTheLibraryRefusesIsReportedAndTheStartPageStays) {
  WriteGame(true);
  // Resume data of the same v1 torrent that names another v2 hash: the
  // library refuses to add the torrent with it.
  lt::add_torrent_params stored;
  stored.info_hashes.v1 = torrent_->info_hashes().v1;
  stored.info_hashes.v2 = lt::sha256_hash("0123456789abcdef0123456789abcdef");
  stored.name = torrent_->name();
  stored.save_path = PathToUtf8(sandbox_ / "dl");
  const std::vector<char> bytes = lt::write_resume_data_buf(stored);
  WriteFileBytes(work_ / (InfoHashHex(*torrent_) + ".cfg"),
                 std::string(bytes.begin(), bytes.end()));
  WriteFileBytes(exeFolder_ / "dl.ini",
                 "[DOWNLOAD]\r\nPATH=" + PathToUtf8(sandbox_ / "dl") + "\r\n");
  OpenWindow();
  ASSERT_TRUE(boxes_.empty()) << boxes_[0].text;
  ASSERT_EQ(Text(downloader_ids::kBtnStart), "继续下载");

  ClickOn(downloader_ids::kBtnStart);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].caption, "游戏下载器");
  EXPECT_EQ(boxes_[0].text.rfind("下载出错：", 0), 0u) << boxes_[0].text;
  EXPECT_EQ(Page(), kPagePrepare);
  EXPECT_EQ(window_->Engine().IsAdded(), 0);
  EXPECT_EQ(Text(downloader_ids::kLabel).rfind("下载出错：", 0), 0u);
  const std::vector<std::string> events = Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "continue"), 0);
}

// The finish page's button starts the game at once: by the time the page shows,
// the channel file, the launcher's execute bits and the "finish" report are
// done, and the torrent's own data is still whole.
TEST_F(DownloaderWindowGuiTest, TheFinishPageAppearsOnlyWhenTheGameIsReady) {
  WriteGame(/*launcherAttribute=*/false);
  const fs::path launcher = GameFolder() / "GameLauncher.exe";
  const std::string gamesOwnChannelFile = ReadFileBytes(GameFolder() / "union.db");
  for (const char* file : {"GameLauncher.exe", "readme.txt"})
    window_test::MakePlainFile(GameFolder() / file);
  WriteFileBytes(exeFolder_ / "install.ini", "[INSTALL]\r\nDESKTOP=game.lnk\r\n");
  OpenWindow();
  ASSERT_TRUE(boxes_.empty()) << boxes_[0].text;
  // The log beside the test program is shared by the tests before this one.
  const std::size_t finishesBefore = FinishReportsRaised();
  window_->DownloadFolder().SetFolder(PathToUtf8(sandbox_ / "dl"));
  ASSERT_TRUE(window_->StartDownload());
  // From now on every report takes its whole time limit: the report queue may
  // still hold "begin" when the download ends, so the server may see "finish"
  // only after the page; the window must have raised it before.
  stats_->Hang();

  TorrentThread torrentThread(*window_);
  const bool finished = guitest::PumpUntil([&] { return Page() == kPageFinish; }, 90s);
  // What a click at this moment would find.
  const std::string channelFile = ReadFileBytes(GameFolder() / "union.db");
  const bool launcherRunnable = window_test::IsRunnableLauncher(launcher);
  const std::size_t finishesRaised = FinishReportsRaised();
  const bool shortcut = fs::exists(desktop_->LauncherFor("game.lnk"));

  EXPECT_TRUE(finished);
  EXPECT_EQ(channelFile, kChannelFile);
  EXPECT_TRUE(launcherRunnable);
  EXPECT_TRUE(window_test::IsPlainFile(GameFolder() / "readme.txt"));
  EXPECT_EQ(finishesRaised, finishesBefore + 1);
  EXPECT_TRUE(shortcut);

  // The torrent keeps its own copy of the channel file where the library
  // knows it, and a full check still finds every piece.
  lt::torrent_handle torrent = window_->Engine().GetStatus(nullptr, 0xFFFFFFFFu).handle;
  ASSERT_TRUE(torrent.is_valid());
  const auto files = torrent.torrent_file();
  bool found = false;
  for (lt::file_index_t i : files->files().file_range()) {
    // The library joins the path with the system's separator.
    if (PathFromUtf8(torrent_->files().file_path(i)) != PathFromUtf8(kGameName) / "union.db")
      continue;
    found = true;
    const fs::path kept = sandbox_ / "dl" / PathFromUtf8(files->files().file_path(i));
    EXPECT_NE(kept, GameFolder() / "union.db");
    EXPECT_EQ(ReadFileBytes(kept), gamesOwnChannelFile);
  }
  EXPECT_TRUE(found);
  torrent.force_recheck();
  // The check ends in a second "finished" from the engine, and a second report.
  EXPECT_TRUE(guitest::PumpUntil([&] { return FinishReportsRaised() > finishesRaised; }, 60s));
  // Both reach the server, in order, once the hung ones before them are given up.
  EXPECT_TRUE(guitest::PumpUntil(
      [&] {
        const auto now = Events();
        return std::count(now.begin(), now.end(), "finish") == 2;
      },
      60s));
  EXPECT_EQ(torrent.status().progress_ppm, 1000000);
  EXPECT_EQ(ReadFileBytes(GameFolder() / "union.db"), kChannelFile);
}

}  // namespace
