// Moving one of the torrent's files through the engine from inside the status
// callback, as the completion step does: the torrent follows the file, the
// resume data that records it is on disk when the call returns, and a restart
// and a full check find the torrent whole.
#include <gtest/gtest.h>

#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/read_resume_data.hpp>
#include <libtorrent/torrent_info.hpp>

#include "base/core/utf8_path.h"
#include "engine/resume_file.h"
#include "engine/tests/engine_harness.h"
#include "tools/demo_game/demo_game.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using engine_test::EngineTest;
using testing_support::ReadFileBytes;
using testing_support::WaitFor;

constexpr char kOwnFile[] = "KestraneGame/union.db";
constexpr char kAside[] = "KestraneGame/.union.db.game";

// On "finished" it asks for one move and notes what the engine answered and
// what the resume file said at that moment.
struct MoveOnFinish {
  CBT* engine = nullptr;
  std::string path, newPath;
  std::string resumePath;
  std::atomic<int> finished{0};
  std::optional<FileMoveResult> result;
  std::map<lt::file_index_t, std::string> renamedOnDisk;

  static void OnStatus(const lt::torrent_status* status, void* context) {
    auto* self = static_cast<MoveOnFinish*>(context);
    if (status || self->finished > 0) return;
    self->result = self->engine->MoveTorrentFile(self->path, self->newPath);
    lt::error_code ec;
    const std::string bytes = ReadFileBytes(self->resumePath);
    const lt::add_torrent_params saved = lt::read_resume_data(bytes, ec);
    if (!ec) self->renamedOnDisk = saved.renamed_files;
    ++self->finished;
  }
};

class BtFileMoveTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    demo_game::Options game;
    game.payloadParent = Sandbox() / "dl";  // complete where it is downloaded to
    game.torrentFile = Sandbox() / kTorrentFileName;
    game.totalBytes = 3 * 1024 * 1024;
    game.trackerPort = 1;
    game.webSeedPort = 1;
    Outcome generated = demo_game::Generate(game);
    ASSERT_TRUE(generated) << generated.message();
    torrent_ = std::make_shared<lt::torrent_info>(PathToUtf8(game.torrentFile));
    for (lt::file_index_t i : torrent_->files().file_range()) {
      // The library's separator is the system's.
      std::string path = torrent_->files().file_path(i);
      std::replace(path.begin(), path.end(), '\\', '/');
      if (path == kOwnFile) ownIndex_ = i;
    }
    ownBytes_ = ReadFileBytes(Sandbox() / "dl" / kOwnFile);
  }

  std::unique_ptr<CBT> StartEngine(int withResume) {
    auto engine = MakeEngine();
    EXPECT_EQ(engine->LoadTorrent(), 1);
    engine->SetResumeFolder(Sandbox());
    engine->SetSavePath(Sandbox() / "dl");
    EXPECT_TRUE(engine->AddTorrent(withResume));
    engine->Resume();
    return engine;
  }

  std::shared_ptr<lt::torrent_info> torrent_;
  lt::file_index_t ownIndex_{-1};
  std::string ownBytes_;
};

TEST_F(BtFileMoveTest, TheMovedFileStaysTheTorrentsAcrossARestartAndAFullCheck) {
  {
    auto engine = StartEngine(0);
    MoveOnFinish move;
    move.engine = engine.get();
    move.path = kOwnFile;
    move.newPath = kAside;
    move.resumePath = engine->GetResumePath();
    engine->SetErrorCallback(&engine_test::Recorder::OnError);
    std::thread loop([&] { engine->RunAlertLoop(&MoveOnFinish::OnStatus, &move); });
    const bool finished = WaitFor([&] { return move.finished > 0; }, 60s);
    engine->Stop();
    loop.join();
    ASSERT_TRUE(finished) << LogText();
    ASSERT_EQ(move.result, FileMoveResult::kMoved) << LogText();
    // Written before the call returned: a crash right after loses nothing.
    // In the library's separator, which is the system's.
    EXPECT_EQ(PathFromUtf8(move.renamedOnDisk[ownIndex_]), PathFromUtf8(kAside));
    EXPECT_EQ(ReadFileBytes(Sandbox() / "dl" / kAside), ownBytes_);
    EXPECT_FALSE(fs::exists(Sandbox() / "dl" / kOwnFile));
    EXPECT_EQ(engine->GetPendingSaves(), 0);
    EXPECT_NE(LogText().find("file_renamed_alert("), std::string::npos);
  }
  // Another file takes the freed place, as the channel's copy does.
  testing_support::WriteFileBytes(Sandbox() / "dl" / kOwnFile, "[UNION]\r\nAPPID=2\r\nID=99999");

  auto engine = StartEngine(1);
  engine_test::Recorder recorder;
  engine_test::LoopThread loop(*engine, recorder);
  ASSERT_TRUE(WaitFor([&] { return recorder.Finished() > 0; }, 30s)) << LogText();
  lt::torrent_status status = engine->GetStatus(nullptr, 0xFFFFFFFFu);
  EXPECT_EQ(status.progress_ppm, 1000000);
  EXPECT_EQ(status.total_payload_download, 0);
  status.handle.force_recheck();
  ASSERT_TRUE(WaitFor([&] { return recorder.Finished() > 1; }, 30s)) << LogText();
  EXPECT_EQ(engine->GetStatus(nullptr, 0xFFFFFFFFu).progress_ppm, 1000000);
  EXPECT_EQ(ReadFileBytes(Sandbox() / "dl" / kAside), ownBytes_);
}

TEST_F(BtFileMoveTest, NothingToMoveOrNoWayToMoveIt) {
  struct Case {
    const char* what;
    std::string path;
    bool blockAside;  // a folder where the file should go
    FileMoveResult expected;
  } cases[] = {
      {"not a file of the torrent", "KestraneGame/nothing.txt", false,
       FileMoveResult::kNotInTorrent},
      {"the torrent's name alone", "KestraneGame", false, FileMoveResult::kNotInTorrent},
      {"the new place is taken by a folder", kOwnFile, true, FileMoveResult::kFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Sandbox() / "dl" / kAside);
    if (c.blockAside) fs::create_directories(Sandbox() / "dl" / kAside / "inside");
    auto engine = StartEngine(0);
    MoveOnFinish move;
    move.engine = engine.get();
    move.path = c.path;
    move.newPath = kAside;
    move.resumePath = engine->GetResumePath();
    std::thread loop([&] { engine->RunAlertLoop(&MoveOnFinish::OnStatus, &move); });
    const bool finished = WaitFor([&] { return move.finished > 0; }, 60s);
    engine->Stop();
    loop.join();
    ASSERT_TRUE(finished);
    EXPECT_EQ(move.result, c.expected);
    EXPECT_EQ(ReadFileBytes(Sandbox() / "dl" / kOwnFile), ownBytes_);
  }
  // Before the torrent is added there is nothing to move.
  auto engine = MakeEngine();
  ASSERT_EQ(engine->LoadTorrent(), 1);
  EXPECT_EQ(engine->MoveTorrentFile(kOwnFile, kAside), FileMoveResult::kFailed);
}

}  // namespace
