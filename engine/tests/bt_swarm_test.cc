// The engine against a real loopback swarm: opentracker, aria2c seeders and an
// nginx web seed, driven the way the window drives it.
#include <gtest/gtest.h>

#include <libtorrent/read_resume_data.hpp>
#include <libtorrent/torrent_info.hpp>

#include "demo_game.h"
#include "engine_harness.h"
#include "resume_file.h"
#include "swarm.h"

namespace {

using engine_test::EngineTest;
using engine_test::LoopThread;
using engine_test::Recorder;
using testing_support::ReadFileBytes;
using testing_support::WaitFor;
using namespace std::chrono_literals;

constexpr std::int64_t kMiB = 1024 * 1024;

class BtSwarmTest : public EngineTest {
 protected:
  // Generates the game (its torrent becomes download.torrent) and starts the swarm.
  void StartSwarm(int seeders, bool webSeed, std::uint64_t mib = 16, int seederLimit = 0,
                  const std::string& name = demo_game::kDefaultName) {
    game_.payloadParent = Sandbox() / "seed";
    game_.torrentFile = Sandbox() / kTorrentFileName;
    game_.name = name;
    game_.totalBytes = mib * kMiB;
    game_.trackerPort = swarm::FreeTcpPort();
    game_.webSeedPort = swarm::FreeTcpPort();
    std::string error;
    ASSERT_TRUE(demo_game::Generate(game_, &error)) << error;
    swarm::Options options;
    options.torrent = game_.torrentFile;
    options.payloadParent = game_.payloadParent;
    options.workFolder = Sandbox() / "swarm";
    options.ariaSeeders = seeders;
    options.webSeed = webSeed;
    options.seederUploadLimit = seederLimit;
    swarm_ = swarm::Swarm::Start(options, &error);
    ASSERT_TRUE(swarm_) << error;
  }

  // The window's first start: resume folder, save path, add, resume.
  void StartDownload(CBT& engine, const std::filesystem::path& folder,
                     const std::filesystem::path& save) {
    ASSERT_EQ(engine.LoadTorrent(), 1);
    engine.SetResumeFolder(Wide(folder));
    engine.SetSavePath(Wide(save));
    ASSERT_TRUE(engine.AddTorrent(engine.HasResumeData() ? 1 : 0));
    engine.Resume();
  }

  void ExpectSameFiles(const std::filesystem::path& save) {
    for (const demo_game::File& file : demo_game::Layout(game_.totalBytes)) {
      std::string got = ReadFileBytes(save / game_.name / file.path);
      ASSERT_EQ(got.size(), file.size) << file.path;
      EXPECT_TRUE(got == demo_game::FileContent(file.path, file.size)) << file.path;
    }
  }

  lt::add_torrent_params ReadResumeFile(const std::filesystem::path& file) {
    std::string bytes = ReadFileBytes(file);
    lt::error_code ec;
    lt::add_torrent_params params = lt::read_resume_data(bytes, ec);
    EXPECT_FALSE(ec) << ec.message();
    return params;
  }

  static int PiecesHave(const lt::add_torrent_params& params) {
    int count = 0;
    for (bool have : params.have_pieces) count += have;
    return count;
  }

  demo_game::Options game_;
  std::unique_ptr<swarm::Swarm> swarm_;
};

TEST_F(BtSwarmTest, FullDownloadMatchesThePayloadByteForByte) {
  ASSERT_NO_FATAL_FAILURE(StartSwarm(2, true));
  auto engine = MakeEngine();
  Recorder recorder;
  LoopThread loop(*engine, recorder);
  const auto save = Sandbox() / "games";
  ASSERT_NO_FATAL_FAILURE(StartDownload(*engine, Sandbox(), save));
  ASSERT_TRUE(WaitFor([&] { return recorder.Finished() > 0; }, 60s));
  ExpectSameFiles(save);
  // The completion save is requested after the finished call and written once answered.
  EXPECT_TRUE(WaitFor([&] { return engine->GetPendingSaves() == 0; }, 10s));
  lt::add_torrent_params saved = ReadResumeFile(engine->GetResumePath());
  EXPECT_EQ(PiecesHave(saved), engine->GetTorrentInfo()->num_pieces());

  engine->Stop();
  ASSERT_TRUE(loop.WaitEnded(15s));
  EXPECT_EQ(recorder.Finished(), 1);
  EXPECT_GT(recorder.StatusCount(), 0u);
  std::string log = LogText();
  for (const char* line :
       {"addTorrent 0\r\n", "CBT::Resume()\r\n", "tracker_reply_alert(",
        "torrent_finished_alert\r\n", "save_resume_data_alert(", "Break Session Loop\r\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  // A finished torrent that is paused asks for no resume data.
  std::size_t stop = log.find("CBT::Stop()");
  EXPECT_EQ(log.find("save_resume_data_alert(", stop), std::string::npos) << log;
}

TEST_F(BtSwarmTest, PeersAloneOrTheWebSeedAloneCompleteTheDownload) {
  struct Case {
    const char* what;
    int seeders;
    bool webSeed;
  } cases[] = {{"peers only", 2, false}, {"web seed only", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(StartSwarm(c.seeders, c.webSeed, 12));
    auto engine = MakeEngine();
    Recorder recorder;
    LoopThread loop(*engine, recorder);
    const auto save = Sandbox() / (std::string("games-") + (c.webSeed ? "w" : "p"));
    ASSERT_NO_FATAL_FAILURE(StartDownload(*engine, Sandbox() / c.what, save));
    ASSERT_TRUE(WaitFor([&] { return recorder.Finished() > 0; }, 90s));
    ExpectSameFiles(save);
    // Without seeders only the web seed can have served it; without a web
    // seed (nothing listens on its port) only the peers.
    if (c.webSeed) {
      EXPECT_GT(swarm_->WebSeedRequests(), 0);
    }
    engine->Stop();
    ASSERT_TRUE(loop.WaitEnded(15s));
    swarm_.reset();
    engine.reset();
  }
}

TEST_F(BtSwarmTest, ResumeDataWrittenOnTheWayAndAfterStopIsHonouredOnRestart) {
  // Slow seeders, so that the stop comes halfway.
  ASSERT_NO_FATAL_FAILURE(StartSwarm(1, false, 24, 3 * kMiB));
  const auto save = Sandbox() / "games";
  std::int64_t doneAtStop = 0;
  std::filesystem::path resumeFile;
  {
    auto engine = MakeEngine();
    Recorder recorder;
    LoopThread loop(*engine, recorder);
    ASSERT_NO_FATAL_FAILURE(StartDownload(*engine, Sandbox(), save));
    resumeFile = engine->GetResumePath();
    // Written during the download by the periodic save...
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(resumeFile); }, 30s));
    ASSERT_TRUE(WaitFor([&] { return recorder.Last().progress_ppm > 400000; }, 60s));
    ASSERT_EQ(recorder.Finished(), 0) << "the download ran too fast to stop it halfway";
    engine->Stop();
    ASSERT_TRUE(loop.WaitEnded(30s));
    doneAtStop = engine->GetStatus(nullptr, 0xFFFFFFFFu).total_done;
    // ...and again after the stop: the pause's save was outstanding when the
    // loop was asked to end, and the loop waited for it.
    std::string log = LogText();
    std::size_t stop = log.find("CBT::Stop()");
    std::size_t saved = log.find("save_resume_data_alert(", stop);
    std::size_t end = log.find("Break Session Loop");
    EXPECT_NE(saved, std::string::npos) << log;
    EXPECT_LT(saved, end) << log;
    EXPECT_EQ(engine->GetPendingSaves(), 0);
  }
  lt::add_torrent_params saved = ReadResumeFile(resumeFile);
  const int pieceSize = demo_game::kPieceSize;
  EXPECT_GE(static_cast<std::int64_t>(PiecesHave(saved)) * pieceSize, doneAtStop - pieceSize);
  EXPECT_FALSE(std::filesystem::exists(resumeFile.string() + ".tmp"));

  // The next run continues: no full check, nothing fetched twice.
  auto engine = MakeEngine();
  Recorder recorder;
  LoopThread loop(*engine, recorder);
  ASSERT_EQ(engine->LoadTorrent(), 1);
  engine->SetResumeFolder(Wide(Sandbox()));
  ASSERT_TRUE(engine->HasResumeData());
  engine->SetSavePath(Wide(save));
  ASSERT_TRUE(engine->AddTorrent(1));
  ASSERT_TRUE(WaitFor(
      [&] {
        auto state = engine->GetStatus(nullptr, 0xFFFFFFFFu).state;
        return state != lt::torrent_status::checking_resume_data;
      },
      10s));
  lt::torrent_status added = engine->GetStatus(nullptr, 0xFFFFFFFFu);
  EXPECT_GE(added.total_done, doneAtStop - 2 * pieceSize);
  engine->Resume();
  ASSERT_TRUE(WaitFor([&] { return recorder.Finished() > 0; }, 60s));
  for (const lt::torrent_status& status : recorder.statuses)
    EXPECT_NE(status.state, lt::torrent_status::checking_files);
  lt::torrent_status final = engine->GetStatus(nullptr, 0xFFFFFFFFu);
  EXPECT_LE(final.total_payload_download, game_.totalBytes - added.total_done + 2 * pieceSize);
  ExpectSameFiles(save);
  EXPECT_NE(LogText().find("addTorrent 1\r\n"), std::string::npos);
}

TEST_F(BtSwarmTest, TorrentErrorEndsTheLoopAndIsReported) {
  ASSERT_NO_FATAL_FAILURE(StartSwarm(1, true, 6));
  // A save path below a plain file can never be created.
  testing_support::WriteFileBytes(Sandbox() / "blocker", "not a folder");
  auto engine = MakeEngine();
  Recorder recorder;
  LoopThread loop(*engine, recorder);
  ASSERT_NO_FATAL_FAILURE(StartDownload(*engine, Sandbox(), Sandbox() / "blocker" / "games"));
  // No stop: the error alone ends the loop.
  ASSERT_TRUE(loop.WaitEnded(60s));
  std::string file, message;
  EXPECT_TRUE(engine->GetTorrentError(&file, &message));
  EXPECT_FALSE(message.empty());
  std::lock_guard<std::mutex> hold(recorder.lock);
  EXPECT_EQ(recorder.errorCalls, 1);
  EXPECT_EQ(recorder.errorMessage, message);
  EXPECT_EQ(recorder.statusesAfterError, 0);
  EXPECT_EQ(recorder.finishedCalls, 0);
  std::string log = LogText();
  EXPECT_NE(log.find("torrent_error_alert:("), std::string::npos) << log;
  EXPECT_NE(log.find("Break Session Loop"), std::string::npos) << log;
  EXPECT_EQ(log.find("CBT::Stop()"), std::string::npos);
}

TEST_F(BtSwarmTest, NonAsciiNameAndFolders) {
  ASSERT_NO_FATAL_FAILURE(StartSwarm(1, true, 6, 0, "游戏客户端"));
  auto engine = MakeEngine();
  Recorder recorder;
  LoopThread loop(*engine, recorder);
  const auto own = Sandbox() / "下载器";
  const auto save = Sandbox() / "游戏 目录";
  std::filesystem::create_directories(own);
  ASSERT_NO_FATAL_FAILURE(StartDownload(*engine, own, save));
  wchar_t name[260] = {};
  EXPECT_EQ(engine->GetTorrentName(name, 260), 5);
  EXPECT_EQ(std::wstring(name), L"游戏客户端");
  ASSERT_TRUE(WaitFor([&] { return recorder.Finished() > 0; }, 60s));
  ExpectSameFiles(save);
  EXPECT_TRUE(WaitFor([&] { return engine->GetPendingSaves() == 0; }, 10s));
  const auto resume = own / (InfoHashHex(*engine->GetTorrentInfo()) + ".cfg");
  EXPECT_EQ(engine->GetResumePath(), resume.string());
  EXPECT_TRUE(std::filesystem::exists(resume));
  EXPECT_EQ(ReadResumeFile(resume).name, "游戏客户端");
  engine->Stop();
  ASSERT_TRUE(loop.WaitEnded(15s));
}

TEST_F(BtSwarmTest, DownloadLimitHoldsTheAverageRate) {
  ASSERT_NO_FATAL_FAILURE(StartSwarm(2, false, 24));
  auto engine = MakeEngine();
  Recorder recorder;
  LoopThread loop(*engine, recorder);
  constexpr int kLimit = 1 * kMiB;
  engine->SetDownloadLimit(kLimit);
  ASSERT_NO_FATAL_FAILURE(StartDownload(*engine, Sandbox(), Sandbox() / "games"));
  engine->SetDownloadLimit(kLimit);
  EXPECT_EQ(engine->GetDownloadLimit(), kLimit);
  // Measure over a window once the transfer has started.
  ASSERT_TRUE(WaitFor(
      [&] { return engine->GetStatus(nullptr, 0xFFFFFFFFu).total_payload_download > 0; }, 30s));
  auto first = engine->GetStatus(nullptr, 0xFFFFFFFFu);
  auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(6s);  // the measuring window itself, not a wait for an event
  auto second = engine->GetStatus(nullptr, 0xFFFFFFFFu);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  double rate = (second.total_payload_download - first.total_payload_download) / seconds;
  EXPECT_LT(rate, 1.6 * kLimit);
  EXPECT_GT(rate, 0.4 * kLimit);
  EXPECT_EQ(recorder.Finished(), 0);

  // 0 lifts the limit; the rest arrives.
  engine->SetDownloadLimit(0);
  EXPECT_EQ(engine->GetDownloadLimit(), 0);
  ASSERT_TRUE(WaitFor([&] { return recorder.Finished() > 0; }, 60s));
  engine->Stop();
  ASSERT_TRUE(loop.WaitEnded(15s));
}

}  // namespace
