// The engine on Windows against the loopback swarm of the Linux side: the
// wrapper that runs this program (run_with_swarm.py) has generated the game,
// started tracker, seeders and web seed for it, and names the torrent and the
// seeds' copy of the payload in BRAMBLE_SWARM_TORRENT and BRAMBLE_SWARM_PAYLOAD.
// Which sources serve (peers, an http or an https web seed) is the wrapper's
// choice; these tests only need the bytes to arrive whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/hasher.hpp>
#include <libtorrent/read_resume_data.hpp>
#include <libtorrent/torrent_info.hpp>

#include "base/core/text.h"
#include "base/core/utf8_path.h"
#include "engine/resume_file.h"
#include "engine/tests/engine_harness.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using engine_test::EngineTest;
using engine_test::LoopThread;
using engine_test::Recorder;
using testing_support::ReadFileBytes;
using testing_support::WaitFor;

// Under Wine the first start of a run is slow, and two cores are shared.
constexpr auto kDownloadTime = 180s;

fs::path PathFromEnvironment(const wchar_t* name) {
  const wchar_t* value = ::_wgetenv(name);
  return value ? PathFromUtf8(WideToUtf8(value)) : fs::path();
}

class BtSwarmWin32Test : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const fs::path torrent = PathFromEnvironment(L"BRAMBLE_SWARM_TORRENT");
    payload_ = PathFromEnvironment(L"BRAMBLE_SWARM_PAYLOAD");
    if (torrent.empty() || payload_.empty())
      GTEST_SKIP() << "run by engine/tests/run_with_swarm.py, which starts the swarm";
    fs::copy_file(torrent, Sandbox() / kTorrentFileName);
    info_ = std::make_shared<lt::torrent_info>(PathToUtf8(Sandbox() / kTorrentFileName));
    // Folders outside the ANSI code page, as under a Chinese user name.
    own_ = Sandbox() / PathFromUtf8("下载器");
    save_ = Sandbox() / PathFromUtf8("游戏 目录");
    fs::create_directories(own_);
  }

  // The window's start: resume folder, save path, add (with resume data when
  // there is some), resume.
  void StartDownload(CBT& engine) {
    ASSERT_EQ(engine.LoadTorrent(), 1);
    engine.SetResumeFolder(own_);
    engine.SetSavePath(save_);
    ASSERT_TRUE(engine.AddTorrent(engine.HasResumeData() ? 1 : 0));
    engine.Resume();
  }

  fs::path InSave(lt::file_index_t file) const {
    return PathFromUtf8(info_->files().file_path(file, PathToUtf8(save_)));
  }

  void ExpectSameFilesAsTheSeeds() {
    const lt::file_storage& files = info_->files();
    for (lt::file_index_t file : files.file_range()) {
      if (files.pad_file_at(file)) continue;
      const std::string seed =
          ReadFileBytes(PathFromUtf8(files.file_path(file, PathToUtf8(payload_))));
      const std::string got = ReadFileBytes(InSave(file));
      ASSERT_EQ(seed.size(), static_cast<std::size_t>(files.file_size(file)))
          << files.file_path(file);
      ASSERT_EQ(got.size(), seed.size()) << files.file_path(file);
      EXPECT_TRUE(got == seed) << files.file_path(file);
    }
  }

  lt::add_torrent_params ResumeFile(const CBT& engine) {
    const std::string bytes = ReadFileBytes(PathFromUtf8(engine.GetResumePath()));
    lt::error_code ec;
    lt::add_torrent_params params = lt::read_resume_data(bytes, ec);
    EXPECT_FALSE(ec) << ec.message();
    return params;
  }

  // Claimed pieces whose bytes on disk do not hash right.
  int BadClaims(const lt::add_torrent_params& params) {
    int bad = 0;
    for (lt::piece_index_t piece : info_->piece_range()) {
      if (piece >= params.have_pieces.end_index() || !params.have_pieces[piece]) continue;
      std::string data;
      for (const lt::file_slice& slice : info_->map_block(piece, 0, info_->piece_size(piece))) {
        const std::string bytes = ReadFileBytes(InSave(slice.file_index));
        if (static_cast<std::int64_t>(bytes.size()) < slice.offset + slice.size) break;
        data.append(bytes, static_cast<std::size_t>(slice.offset),
                    static_cast<std::size_t>(slice.size));
      }
      if (lt::hasher(data).final() != info_->hash_for_piece(piece)) ++bad;
    }
    return bad;
  }

  static int PiecesHave(const lt::add_torrent_params& params) {
    int count = 0;
    for (bool have : params.have_pieces) count += have;
    return count;
  }

  fs::path payload_, own_, save_;
  std::shared_ptr<lt::torrent_info> info_;
};

TEST_F(BtSwarmWin32Test, DownloadsTheWholeTorrentByteForByte) {
  auto engine = MakeEngine();
  Recorder recorder;
  LoopThread loop(*engine, recorder);
  ASSERT_NO_FATAL_FAILURE(StartDownload(*engine));
  EXPECT_EQ(engine->GetTorrentName(), info_->name());
  ASSERT_TRUE(WaitFor([&] { return recorder.Finished() > 0; }, kDownloadTime)) << LogText();
  ExpectSameFilesAsTheSeeds();
  // The completion save is written once answered; its name is the info-hash's.
  EXPECT_TRUE(WaitFor([&] { return engine->GetPendingSaves() == 0; }, 20s));
  EXPECT_EQ(engine->GetResumePath(), PathToUtf8(own_ / (InfoHashHex(*info_) + ".cfg")));
  const lt::add_torrent_params saved = ResumeFile(*engine);
  EXPECT_EQ(PiecesHave(saved), info_->num_pieces());
  EXPECT_EQ(saved.save_path, PathToUtf8(save_));

  engine->Stop();
  ASSERT_TRUE(loop.WaitEnded(30s));
  EXPECT_EQ(recorder.Finished(), 1);
  EXPECT_EQ(recorder.errorCalls, 0) << recorder.errorMessage;
  const std::string log = LogText();
  for (const char* line : {"addTorrent 0\r\n", "torrent_finished_alert\r\n",
                           "resume data written, ", "Break Session Loop\r\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  // FlushFileBuffers answered for every file the saves claimed.
  EXPECT_EQ(log.find("could not be synced"), std::string::npos) << log;
}

TEST_F(BtSwarmWin32Test, AStoppedDownloadGoesOnFromItsResumeData) {
  const std::int64_t total = info_->total_size();
  {
    auto engine = MakeEngine();
    Recorder recorder;
    LoopThread loop(*engine, recorder);
    ASSERT_NO_FATAL_FAILURE(StartDownload(*engine));
    // Slow enough to stop half-way.
    engine->SetDownloadLimit(2 * 1024 * 1024);
    ASSERT_TRUE(
        WaitFor([&] { return recorder.Last().total_wanted_done >= total / 4; }, kDownloadTime));
    engine->Stop();
    ASSERT_TRUE(loop.WaitEnded(30s));
    ASSERT_EQ(recorder.Finished(), 0) << "finished before the stop; a slower limit is needed";
  }
  auto resumed = MakeEngine();
  ASSERT_EQ(resumed->LoadTorrent(), 1);
  resumed->SetResumeFolder(own_);
  ASSERT_TRUE(resumed->HasResumeData());
  const lt::add_torrent_params saved = ResumeFile(*resumed);
  const int claimed = PiecesHave(saved);
  EXPECT_GT(claimed, 0);
  EXPECT_LT(claimed, info_->num_pieces());
  // What the file claims is on disk: the flush came before the file.
  EXPECT_EQ(BadClaims(saved), 0);

  Recorder recorder;
  LoopThread loop(*resumed, recorder);
  ASSERT_NO_FATAL_FAILURE(StartDownload(*resumed));
  ASSERT_TRUE(WaitFor([&] { return recorder.Finished() > 0; }, kDownloadTime)) << LogText();
  ExpectSameFilesAsTheSeeds();
  const std::string log = LogText();
  EXPECT_NE(log.find("addTorrent 1\r\n"), std::string::npos) << log;
  // The claimed pieces were kept, not fetched again.
  EXPECT_LE(
      recorder.Last().total_payload_download,
      total - static_cast<std::int64_t>(claimed) * info_->piece_length() + info_->piece_length());
  resumed->Stop();
  ASSERT_TRUE(loop.WaitEnded(30s));
}

}  // namespace
