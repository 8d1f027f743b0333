// The torrent job without peers: loading, naming, resume-file handling, adding,
// limits, pause and resume, and a stop before anything was added.
#include <gtest/gtest.h>

#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/announce_entry.hpp>
#include <libtorrent/torrent_info.hpp>
#include <libtorrent/write_resume_data.hpp>

#include "base/core/utf8_path.h"
#include "engine/resume_file.h"
#include "engine/tests/engine_harness.h"
#include "tools/demo_game/demo_game.h"

namespace {

using engine_test::EngineTest;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

class BtJobTest : public EngineTest {
 protected:
  // A small game whose tracker and web seed nobody serves.
  void WriteTorrent(const std::string& name = demo_game::kDefaultName) {
    demo_game::Options game;
    game.payloadParent = Sandbox() / "seed";
    game.torrentFile = Sandbox() / kTorrentFileName;
    game.name = name;
    game.totalBytes = 3 * 1024 * 1024;
    Outcome generated = demo_game::Generate(game);
    ASSERT_TRUE(generated) << generated.message();
    torrent_ = std::make_shared<lt::torrent_info>(PathToUtf8(game.torrentFile));
  }
  std::string Hex() const { return InfoHashHex(*torrent_); }
  std::shared_ptr<lt::torrent_info> torrent_;
};

TEST_F(BtJobTest, MissingOrDamagedTorrentLeavesNothingLoaded) {
  struct Case {
    const char* what;
    const char* bytes;  // null: no file at all
  } cases[] = {
      {"missing", nullptr},
      {"not bencoded", "this is not a torrent"},
      {"truncated", "d8:announce35:http://127.0.0.1:1/announce4:infod6:lengthi10e"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(kTorrentFileName);
    if (c.bytes) WriteFileBytes(Sandbox() / kTorrentFileName, c.bytes);
    auto engine = MakeEngine();
    EXPECT_EQ(engine->LoadTorrent(), 0) << c.what;
    engine->SetResumeFolder(Sandbox());
    EXPECT_EQ(engine->GetResumePath(), "") << c.what;
    EXPECT_EQ(engine->GetTotalSize(), 0) << c.what;
    EXPECT_EQ(engine->GetTorrentName(), "") << c.what;
    EXPECT_FALSE(engine->HasResumeData()) << c.what;
    EXPECT_TRUE(engine->DeleteResumeData()) << c.what;
    EXPECT_FALSE(engine->GetTorrentInfo()) << c.what;
  }
}

TEST_F(BtJobTest, LoadedTorrentGivesNameSizeAndInfoHash) {
  WriteTorrent("游戏客户端");
  auto engine = MakeEngine();
  ASSERT_EQ(engine->LoadTorrent(), 1);
  EXPECT_EQ(engine->GetTotalSize(), torrent_->total_size());
  EXPECT_EQ(engine->GetTorrentInfo()->name(), "游戏客户端");

  EXPECT_EQ(engine->GetTorrentName(), "游戏客户端");

  std::ostringstream expected;
  expected << torrent_->info_hashes().v1;
  EXPECT_EQ(Hex(), expected.str());
}

TEST_F(BtJobTest, ResumeFileIsNamedByInfoHashInTheGivenFolder) {
  WriteTorrent();
  auto engine = MakeEngine();
  ASSERT_EQ(engine->LoadTorrent(), 1);
  const auto folder = Sandbox() / PathFromUtf8("下载器 目录");
  engine->SetResumeFolder(folder);
  EXPECT_EQ(engine->GetResumePath(), PathToUtf8(folder / (Hex() + ".cfg")));
  std::string log = LogText();
  EXPECT_NE(log.find("infoHash:" + Hex() + "\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find(PathToUtf8(folder / (Hex() + ".cfg")) + "\r\n"), std::string::npos) << log;

  // Presence, deletion, loading and saving all name that one file; a file of
  // the same name in the working folder is someone else's.
  const auto resumeFile = folder / (Hex() + ".cfg");
  const auto elsewhere = Sandbox() / (Hex() + ".cfg");
  WriteFileBytes(elsewhere, "x");
  EXPECT_FALSE(engine->HasResumeData());
  EXPECT_EQ(engine->LoadResumeData(), 0);
  std::filesystem::create_directories(resumeFile);
  EXPECT_TRUE(engine->HasResumeData());  // a folder of that name counts too
  std::filesystem::remove(resumeFile);

  WriteFileBytes(resumeFile, "x");
  std::filesystem::permissions(resumeFile, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
  EXPECT_TRUE(engine->HasResumeData());
  EXPECT_TRUE(engine->DeleteResumeData());
  EXPECT_FALSE(std::filesystem::exists(resumeFile));
  EXPECT_TRUE(std::filesystem::exists(elsewhere));
  EXPECT_TRUE(engine->DeleteResumeData());  // nothing there: still true

  EXPECT_EQ(engine->LoadResumeData(), 0);
  WriteFileBytes(resumeFile, std::string("\x00\r\n\x1a", 4));
  EXPECT_EQ(engine->LoadResumeData(), 1);
}

TEST_F(BtJobTest, TorrentIsAddedPausedNotAutoManagedWithTheApplicationsSavePath) {
  WriteTorrent();
  // Resume data that would resume, auto-manage, move and limit the torrent,
  // and that names an extra tracker and the torrent's own web seed again.
  lt::add_torrent_params stored;
  stored.info_hashes = torrent_->info_hashes();
  stored.name = torrent_->name();
  stored.save_path = "/somewhere/else";
  stored.flags = lt::torrent_flags::auto_managed;
  stored.upload_limit = 1234;
  stored.trackers = {"http://127.0.0.1:9/announce"};
  stored.url_seeds = {torrent_->web_seeds().at(0).url};
  std::vector<char> bytes = lt::write_resume_data_buf(stored);
  WriteFileBytes(Sandbox() / (Hex() + ".cfg"), std::string(bytes.begin(), bytes.end()));

  for (int withResume : {0, 1}) {
    auto engine = MakeEngine();
    ASSERT_EQ(engine->LoadTorrent(), 1);
    engine->SetResumeFolder(Sandbox());
    const auto savePath = Sandbox() / "games" / "deep";
    EXPECT_EQ(engine->SetSavePath(savePath), 1);
    EXPECT_TRUE(std::filesystem::is_directory(savePath));
    EXPECT_EQ(engine->IsAdded(), 0);
    ASSERT_TRUE(engine->AddTorrent(withResume));
    EXPECT_EQ(engine->IsAdded(), 1);

    lt::torrent_status status = engine->GetStatus(nullptr, 0xFFFFFFFFu);
    EXPECT_TRUE(status.flags & lt::torrent_flags::paused) << withResume;
    EXPECT_FALSE(status.flags & lt::torrent_flags::auto_managed) << withResume;
    EXPECT_TRUE(engine->IsPaused());
    EXPECT_EQ(status.save_path, PathToUtf8(savePath));
    EXPECT_LE(engine->GetUploadLimit(), 0);  // -1 or 0: no limit of its own
    EXPECT_EQ(status.handle.url_seeds().size(), 1u);
    EXPECT_EQ(status.handle.trackers().size(), withResume ? 3u : 2u);
    EXPECT_NE(LogText().find("addTorrent " + std::to_string(withResume) + "\r\n"),
              std::string::npos);
  }
}

TEST_F(BtJobTest, ResumeDataOfAnotherTorrentOrNoneStillAddsIt) {
  WriteTorrent();
  for (const char* content : {static_cast<const char*>(nullptr), "garbage", "d4:infoi1ee"}) {
    std::filesystem::remove(Hex() + ".cfg");
    if (content) WriteFileBytes(Sandbox() / (Hex() + ".cfg"), content);
    auto engine = MakeEngine();
    ASSERT_EQ(engine->LoadTorrent(), 1);
    engine->SetResumeFolder(Sandbox());
    engine->SetSavePath(Sandbox() / "dl");
    EXPECT_TRUE(engine->AddTorrent(1)) << (content ? content : "no file");
    EXPECT_TRUE(engine->IsPaused());
  }
}

TEST_F(BtJobTest, RateLimitsGoToSessionAndTorrentAlike) {
  WriteTorrent();
  auto engine = MakeEngine();
  ASSERT_EQ(engine->LoadTorrent(), 1);
  engine->SetSavePath(Sandbox() / "dl");

  // Before the torrent exists only the session is limited.
  engine->SetDownloadLimit(51200);
  EXPECT_EQ(engine->GetDownloadLimit(), 0);
  EXPECT_EQ(engine->GetSessionSettings().get_int(lt::settings_pack::download_rate_limit), 51200);

  ASSERT_TRUE(engine->AddTorrent(0));
  engine->SetUploadLimit(204800);
  EXPECT_EQ(engine->GetUploadLimit(), 204800);
  EXPECT_EQ(engine->GetSessionSettings().get_int(lt::settings_pack::upload_rate_limit), 204800);
  engine->SetDownloadLimit(102400);
  EXPECT_EQ(engine->GetDownloadLimit(), 102400);

  engine->SetDownloadLimit(0);
  engine->SetUploadLimit(0);
  EXPECT_EQ(engine->GetDownloadLimit(), 0);
  EXPECT_EQ(engine->GetUploadLimit(), 0);
  EXPECT_EQ(engine->GetSessionSettings().get_int(lt::settings_pack::download_rate_limit), 0);
  EXPECT_EQ(engine->GetSessionSettings().get_int(lt::settings_pack::upload_rate_limit), 0);
}

TEST_F(BtJobTest, DhtRoutersAreKeptAsBootstrapNodesInOrder) {
  // Loopback session: DHT is off, so nothing is resolved or contacted.
  auto engine = MakeEngine();
  engine->AddDhtRouter("router.one.example", 6881);
  engine->AddDhtRouter("router.two.example", 6881);
  engine->AddDhtRouter("", 6881);  // no host: nothing to add
  EXPECT_EQ(engine->GetSessionSettings().get_str(lt::settings_pack::dht_bootstrap_nodes),
            "router.one.example:6881,router.two.example:6881");
  EXPECT_FALSE(engine->GetSessionSettings().get_bool(lt::settings_pack::enable_dht));
}

TEST_F(BtJobTest, PauseAndResumeFollowTheTorrentsState) {
  WriteTorrent();
  auto engine = MakeEngine();
  ASSERT_EQ(engine->LoadTorrent(), 1);
  // Nothing added yet: nothing happens, the default record comes back.
  engine->Pause(0);
  engine->Resume();
  EXPECT_FALSE(engine->IsPaused());
  lt::torrent_status none;
  engine->GetStatus(&none, 0xFFFFFFFFu);
  EXPECT_EQ(none.state, lt::torrent_status::checking_resume_data);
  EXPECT_EQ(none.progress_ppm, 0);
  EXPECT_FALSE(none.is_finished);

  engine->SetSavePath(Sandbox() / "dl");
  ASSERT_TRUE(engine->AddTorrent(0));
  engine->Resume();
  EXPECT_TRUE(
      testing_support::WaitFor([&] { return !engine->IsPaused(); }, std::chrono::seconds(5)));
  engine->Pause(0);
  EXPECT_TRUE(
      testing_support::WaitFor([&] { return engine->IsPaused(); }, std::chrono::seconds(5)));
  engine->Pause(0);  // already paused: only the log line
  std::string log = LogText();
  std::size_t pauses = 0;
  for (std::size_t at = log.find("CBT::Pause()\r\n"); at != std::string::npos;
       at = log.find("CBT::Pause()\r\n", at + 1))
    ++pauses;
  EXPECT_EQ(pauses, 3u);
  EXPECT_NE(log.find("CBT::Resume()\r\n"), std::string::npos);
}

TEST_F(BtJobTest, StopBeforeAddingEndsTheLoopFiveToEightSecondsLater) {
  WriteTorrent();
  auto engine = MakeEngine();
  ASSERT_EQ(engine->LoadTorrent(), 1);
  engine_test::Recorder recorder;
  engine_test::LoopThread loop(*engine, recorder);
  ASSERT_TRUE(testing_support::WaitFor(
      [&] { return engine->GetLoopState() == LoopState::kRunning; }, std::chrono::seconds(2)));
  auto stoppedAt = std::chrono::steady_clock::now();
  engine->Stop();
  EXPECT_EQ(engine->GetLoopState(), LoopState::kStopping);
  ASSERT_TRUE(loop.WaitEnded(std::chrono::seconds(12)));
  double seconds = std::chrono::duration<double>(loop.EndedAt() - stoppedAt).count();
  EXPECT_GE(seconds, 5.0);
  EXPECT_LE(seconds, 8.5);
  EXPECT_EQ(recorder.StatusCount(), 0u);
  EXPECT_EQ(recorder.Finished(), 0);
  std::string log = LogText();
  std::size_t stop = log.find("CBT::Stop()\r\n");
  std::size_t pause = log.find("CBT::Pause()\r\n");
  std::size_t end = log.find("Break Session Loop\r\n");
  ASSERT_NE(stop, std::string::npos) << log;
  EXPECT_LT(stop, pause);
  EXPECT_LT(pause, end);
  EXPECT_NE(end, std::string::npos) << log;
  EXPECT_EQ(engine->GetLoopState(), LoopState::kStopping);
}

TEST_F(BtJobTest, StopBeforeTheLoopStartsStillEndsIt) {
  WriteTorrent();
  auto engine = MakeEngine();
  ASSERT_EQ(engine->LoadTorrent(), 1);
  auto stoppedAt = std::chrono::steady_clock::now();
  engine->Stop();
  engine_test::Recorder recorder;
  engine_test::LoopThread loop(*engine, recorder);
  ASSERT_TRUE(loop.WaitEnded(std::chrono::seconds(12))) << LogText();
  double seconds = std::chrono::duration<double>(loop.EndedAt() - stoppedAt).count();
  EXPECT_GE(seconds, 5.0);
  EXPECT_LE(seconds, 8.5);
  EXPECT_NE(LogText().find("Break Session Loop\r\n"), std::string::npos);
}

}  // namespace
