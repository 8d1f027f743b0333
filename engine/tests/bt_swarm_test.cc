// The engine against a real loopback swarm: opentracker, aria2c seeders and an
// nginx web seed, driven the way the window drives it.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/hasher.hpp>
#include <libtorrent/read_resume_data.hpp>
#include <libtorrent/torrent_info.hpp>
#include <map>

#include "engine/resume_file.h"
#include "engine/tests/engine_harness.h"
#include "tests/support/private_mounts.h"
#include "tests/support/swarm/swarm.h"
#include "tools/demo_game/demo_game.h"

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
    Outcome generated = demo_game::Generate(game_);
    ASSERT_TRUE(generated) << generated.message();
    swarm::Options options;
    options.torrent = game_.torrentFile;
    options.payloadParent = game_.payloadParent;
    options.workFolder = Sandbox() / "swarm";
    options.ariaSeeders = seeders;
    options.webSeed = webSeed;
    options.seederUploadLimit = seederLimit;
    options.seederPayloadParent = seederPayload_;
    options.webSeedLimit = webSeedLimit_;
    if (beforeSwarm_) beforeSwarm_();
    auto started = swarm::Swarm::Start(options);
    ASSERT_TRUE(started) << started.outcome().message();
    swarm_ = std::move(*started);
  }

  // The window's first start: resume folder, save path, add, resume.
  void StartDownload(CBT& engine, const std::filesystem::path& folder,
                     const std::filesystem::path& save) {
    ASSERT_EQ(engine.LoadTorrent(), 1);
    engine.SetResumeFolder(folder);
    engine.SetSavePath(save);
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

  // The pieces resume data claims whose bytes, as read through bytesOf(file),
  // do not hash right; -1 when a claimed piece lies in a file bytesOf lacks.
  template <typename BytesOf>
  static int BadClaims(const lt::add_torrent_params& params, const lt::torrent_info& torrent,
                       const std::filesystem::path& save, BytesOf bytesOf) {
    int bad = 0;
    for (lt::piece_index_t piece : torrent.piece_range()) {
      if (piece >= params.have_pieces.end_index() || !params.have_pieces[piece]) continue;
      std::string data;
      for (const lt::file_slice& slice : torrent.map_block(piece, 0, torrent.piece_size(piece))) {
        const std::string* bytes =
            bytesOf(torrent.files().file_path(slice.file_index, save.string()));
        if (!bytes) return -1;
        if (static_cast<std::int64_t>(bytes->size()) < slice.offset + slice.size) {
          ++bad;
          data.clear();
          break;
        }
        data.append(*bytes, static_cast<std::size_t>(slice.offset),
                    static_cast<std::size_t>(slice.size));
      }
      if (!data.empty() && lt::hasher(data).final() != torrent.hash_for_piece(piece)) ++bad;
    }
    return bad;
  }

  static int PiecesHave(const lt::add_torrent_params& params) {
    int count = 0;
    for (bool have : params.have_pieces) count += have;
    return count;
  }

  demo_game::Options game_;
  std::unique_ptr<swarm::Swarm> swarm_;
  // Runs between generating the game and starting the swarm.
  std::function<void()> beforeSwarm_;
  std::filesystem::path seederPayload_;
  int webSeedLimit_ = 0;
};

double SecondsBetween(std::chrono::steady_clock::time_point from,
                      std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

std::size_t CountOf(const std::string& text, const std::string& what, std::size_t from = 0) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what, from); at != std::string::npos;
       at = text.find(what, at + 1))
    ++count;
  return count;
}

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
  // No temporary file of a save is left beside it.
  for (const auto& entry : std::filesystem::directory_iterator(resumeFile.parent_path()))
    EXPECT_EQ(entry.path().filename().string().find("." + resumeFile.filename().string()),
              std::string::npos)
        << entry.path();

  // The next run continues: no full check, nothing fetched twice.
  auto engine = MakeEngine();
  Recorder recorder;
  LoopThread loop(*engine, recorder);
  ASSERT_EQ(engine->LoadTorrent(), 1);
  engine->SetResumeFolder(Sandbox());
  ASSERT_TRUE(engine->HasResumeData());
  engine->SetSavePath(save);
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

TEST_F(BtSwarmTest, ResumeDataClaimsOnlyPiecesWhoseFilesWereSyncedBeforeIt) {
  // A slow web seed, so that pauses midway bring saves with part of the game
  // (and a resume reconnects at once, as a peer that was just left would not).
  webSeedLimit_ = 3 * kMiB;
  ASSERT_NO_FATAL_FAILURE(StartSwarm(0, true, 16));
  lt::torrent_info torrent(game_.torrentFile.string());
  const auto save = Sandbox() / "games";
  auto engine = MakeEngine();
  // What each file held when it was last brought to stable storage: all that
  // a power cut would leave of it.
  std::mutex lock;
  std::map<std::string, std::string> durable;
  int syncs = 0;
  std::vector<std::string> problems;
  auto durableBytes = [&](const std::string& file) -> const std::string* {
    auto found = durable.find(file);
    return found == durable.end() ? nullptr : &found->second;
  };
  auto checkSaved = [&](const char* when) {
    std::error_code missing;
    if (!std::filesystem::exists(engine->GetResumePath(), missing)) return;
    std::string bytes = ReadFileBytes(engine->GetResumePath());
    lt::error_code ec;
    lt::add_torrent_params params = lt::read_resume_data(bytes, ec);
    int bad = BadClaims(params, torrent, save, durableBytes);
    if (bad != 0)
      problems.push_back(std::string(when) + ": " + std::to_string(bad) + " of " +
                         std::to_string(PiecesHave(params)) + " claimed pieces not synced");
  };
  engine->SetStorageSync([&](const std::vector<std::filesystem::path>& files,
                             const std::vector<std::filesystem::path>&) {
    std::lock_guard<std::mutex> hold(lock);
    // The resume file on disk now was written after the previous sync.
    checkSaved("before a sync");
    for (const auto& file : files) durable[file.string()] = ReadFileBytes(file);
    ++syncs;
    return true;
  });
  Recorder recorder;
  LoopThread loop(*engine, recorder);
  ASSERT_NO_FATAL_FAILURE(StartDownload(*engine, Sandbox(), save));
  // Two pauses midway save part of the game; the finish saves the rest.
  for (int ppm : {300000, 600000}) {
    ASSERT_TRUE(
        WaitFor([&] { return engine->GetStatus(nullptr, 0xFFFFFFFFu).progress_ppm > ppm; }, 60s))
        << LogText();
    engine->Pause(0);
    ASSERT_TRUE(WaitFor([&] { return engine->IsPaused() && engine->GetPendingSaves() == 0; }, 20s));
    engine->Resume();
  }
  ASSERT_TRUE(WaitFor([&] { return recorder.Finished() > 0; }, 60s)) << LogText();
  engine->Stop();
  ASSERT_TRUE(loop.WaitEnded(30s));
  std::lock_guard<std::mutex> hold(lock);
  checkSaved("at the end");
  EXPECT_GE(syncs, 3);
  for (const std::string& problem : problems) ADD_FAILURE() << problem;
  EXPECT_EQ(PiecesHave(ReadResumeFile(engine->GetResumePath())), torrent.num_pieces());
}

TEST_F(BtSwarmTest, AFullDiskPausesTheDownloadWhichGoesOnByItselfOnceThereIsRoom) {
  if (!testing_support::PrivateMountsAvailable())
    GTEST_SKIP() << "needs a private mount namespace (root) for a small tmpfs";
  ASSERT_NO_FATAL_FAILURE(StartSwarm(1, true, 16));
  const auto disk = Sandbox() / "disk";
  testing_support::TmpfsMount mount(disk, 24 * kMiB);
  ASSERT_TRUE(mount.Mounted()) << mount.Error();
  // Room for about half of the game.
  testing_support::WriteFileBytes(disk / "filler", std::string(15 * kMiB, 'f'));
  const auto save = disk / "games";
  auto engine = MakeEngine();
  Recorder recorder;
  LoopThread loop(*engine, recorder);
  ASSERT_NO_FATAL_FAILURE(StartDownload(*engine, Sandbox(), save));

  // The disk fills: paused, and the engine says how much room is missing.
  ASSERT_TRUE(WaitFor([&] { return engine->GetRoomNeeded() > 0; }, 60s)) << LogText();
  EXPECT_TRUE(engine->IsPaused());
  const lt::torrent_status full = engine->GetStatus(nullptr, 0xFFFFFFFFu);
  const std::int64_t left = game_.totalBytes - full.total_wanted_done;
  EXPECT_GT(full.total_wanted_done, 0);
  EXPECT_LE(engine->GetRoomNeeded(), left);
  EXPECT_GE(engine->GetRoomNeeded(), left - 10 * kMiB);
  // The pause's resume data (the first that records the torrent paused)
  // claims only what is on disk.
  ASSERT_TRUE(WaitFor(
      [&] {
        lt::error_code ec;
        lt::add_torrent_params params =
            lt::read_resume_data(ReadFileBytes(engine->GetResumePath()), ec);
        return !ec && (params.flags & lt::torrent_flags::paused);
      },
      20s))
      << LogText();
  std::map<std::string, std::string> onDisk;
  auto diskBytes = [&](const std::string& file) -> const std::string* {
    auto [at, added] = onDisk.try_emplace(file);
    if (added) at->second = ReadFileBytes(file);
    return &at->second;
  };
  lt::add_torrent_params saved = ReadResumeFile(engine->GetResumePath());
  EXPECT_GT(PiecesHave(saved), 0);
  EXPECT_EQ(BadClaims(saved, *engine->GetTorrentInfo(), save, diskBytes), 0);
  {
    std::lock_guard<std::mutex> hold(recorder.lock);
    EXPECT_EQ(recorder.errorCalls, 0) << recorder.errorMessage;
  }

  // Room again: the download goes on by itself and keeps what it had.
  std::filesystem::remove(disk / "filler");
  ASSERT_TRUE(WaitFor([&] { return !engine->IsPaused(); }, 10s)) << LogText();
  EXPECT_EQ(engine->GetRoomNeeded(), 0);
  ASSERT_TRUE(WaitFor([&] { return recorder.Finished() > 0; }, 90s)) << LogText();
  ExpectSameFiles(save);
  const lt::torrent_status done = engine->GetStatus(nullptr, 0xFFFFFFFFu);
  EXPECT_LE(done.total_payload_download,
            static_cast<std::int64_t>(game_.totalBytes) + 2 * demo_game::kPieceSize);
  engine->Stop();
  ASSERT_TRUE(loop.WaitEnded(15s));
  const std::string log = LogText();
  EXPECT_NE(log.find("file_error_alert:("), std::string::npos) << log;
  std::lock_guard<std::mutex> hold(recorder.lock);
  EXPECT_EQ(recorder.errorCalls, 0) << recorder.errorMessage;
}

// Files the file system holding folder can still take (its free inodes).
std::uint64_t FreeFiles(const std::filesystem::path& folder) {
  struct statvfs info {};
  return ::statvfs(folder.c_str(), &info) == 0 ? info.f_favail : 0;
}

TEST_F(BtSwarmTest, NoFileLeftToCreatePausesOnceAndGoesOnOnlyWhenFilesCanBeMadeAgain) {
  if (!testing_support::PrivateMountsAvailable())
    GTEST_SKIP() << "needs a private mount namespace (root) for a small tmpfs";
  ASSERT_NO_FATAL_FAILURE(StartSwarm(1, true, 16));
  // Bytes to spare, but a table of 64 files.
  const auto disk = Sandbox() / "disk";
  testing_support::TmpfsMount mount(disk, 64 * kMiB, "nr_inodes=64");
  ASSERT_TRUE(mount.Mounted()) << mount.Error();
  const auto save = disk / "games";
  std::filesystem::create_directories(save);
  // Room for the game's folders and a few of its files, not for all of them.
  std::vector<std::filesystem::path> fillers;
  while (FreeFiles(disk) > 5) {
    fillers.push_back(disk / ("filler-" + std::to_string(fillers.size())));
    testing_support::WriteFileBytes(fillers.back(), "f");
  }
  auto engine = MakeEngine();
  Recorder recorder;
  LoopThread loop(*engine, recorder);
  ASSERT_NO_FATAL_FAILURE(StartDownload(*engine, Sandbox(), save));

  ASSERT_TRUE(WaitFor([&] { return LogText().find("disk full:") != std::string::npos; }, 60s))
      << LogText();
  EXPECT_TRUE(WaitFor([&] { return engine->IsPaused(); }, 5s));
  EXPECT_EQ(engine->GetDiskShortage().kind, DiskShortageKind::kNoFreeFiles);
  // Nothing has changed on the disk: the download stays paused, no resume
  // follows, and the player is not shown a missing file instead.
  std::this_thread::sleep_for(10s);  // the span that must stay quiet, not a wait for an event
  {
    const std::string log = LogText();
    EXPECT_EQ(CountOf(log, "disk space back"), 0u) << log;
    EXPECT_EQ(CountOf(log, "disk full:"), 1u) << log;
  }
  EXPECT_TRUE(engine->IsPaused());
  EXPECT_EQ(engine->GetDiskShortage().kind, DiskShortageKind::kNoFreeFiles);
  {
    std::lock_guard<std::mutex> hold(recorder.lock);
    EXPECT_EQ(recorder.errorCalls, 0) << recorder.errorFile << ": " << recorder.errorMessage;
  }

  // Files can be made again: the download goes on by itself and completes.
  for (const auto& filler : fillers) std::filesystem::remove(filler);
  ASSERT_TRUE(WaitFor([&] { return !engine->IsPaused(); }, 15s)) << LogText();
  EXPECT_EQ(engine->GetDiskShortage().kind, DiskShortageKind::kNone);
  ASSERT_TRUE(WaitFor([&] { return recorder.Finished() > 0; }, 90s)) << LogText();
  ExpectSameFiles(save);
  engine->Stop();
  ASSERT_TRUE(loop.WaitEnded(15s));
  std::lock_guard<std::mutex> hold(recorder.lock);
  EXPECT_EQ(recorder.errorCalls, 0) << recorder.errorMessage;
}

// A player's pause drops every peer; the library would call a peer it left
// only a minute later. Against a swarm of one seeder the resume must go on at
// once instead.
TEST_F(BtSwarmTest, AResumeAfterAPauseCallsTheSameSeederAgainAtOnce) {
  ASSERT_NO_FATAL_FAILURE(StartSwarm(1, false, 16, 1 * kMiB));
  auto engine = MakeEngine();
  Recorder recorder;
  LoopThread loop(*engine, recorder);
  ASSERT_NO_FATAL_FAILURE(StartDownload(*engine, Sandbox(), Sandbox() / "games"));
  auto done = [&] { return engine->GetStatus(nullptr, 0xFFFFFFFFu).total_done; };
  auto peers = [&] { return engine->GetStatus(nullptr, 0xFFFFFFFFu).num_peers; };
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("pause " + std::to_string(round));
    const std::int64_t before = done();
    ASSERT_TRUE(WaitFor([&] { return done() > before + 2 * kMiB; }, 60s)) << LogText();
    ASSERT_EQ(recorder.Finished(), 0) << "the download ran too fast to pause it midway";
    engine->Pause(0);
    ASSERT_TRUE(WaitFor([&] { return engine->IsPaused() && peers() == 0; }, 20s)) << LogText();
    const std::int64_t atPause = done();
    const auto resumed = std::chrono::steady_clock::now();
    engine->Resume();
    // The library's own wait is a minute; half of it is plenty for a call on loopback.
    ASSERT_TRUE(WaitFor([&] { return done() > atPause + demo_game::kPieceSize; }, 30s))
        << LogText();
    std::printf("pause %d: data again %.1f s after the resume\n", round,
                SecondsBetween(resumed, std::chrono::steady_clock::now()));
  }
  engine->Stop();
  ASSERT_TRUE(loop.WaitEnded(15s));
}

TEST_F(BtSwarmTest, TorrentErrorIsReportedOnceAndTheDownloadGoesOnOnceCleared) {
  ASSERT_NO_FATAL_FAILURE(StartSwarm(1, true, 6));
  // A save path below a plain file can never be created.
  testing_support::WriteFileBytes(Sandbox() / "blocker", "not a folder");
  auto engine = MakeEngine();
  Recorder recorder;
  LoopThread loop(*engine, recorder);
  const auto save = Sandbox() / "blocker" / "games";
  ASSERT_NO_FATAL_FAILURE(StartDownload(*engine, Sandbox(), save));
  std::string message;
  ASSERT_TRUE(WaitFor(
      [&] {
        const std::optional<TorrentError> error = engine->GetTorrentError();
        if (error) message = error->message;
        return error.has_value();
      },
      60s));
  EXPECT_FALSE(message.empty());
  // The start is two calls, and the library may fail the paused torrent
  // before the Resume that follows the add: that Resume is a second attempt,
  // reported anew. Either way each attempt is reported once, not once per
  // failed operation of its burst.
  // (Between the two, the first attempt's report may be followed by a status
  // of the second, as it begins.)
  int reported = 0;
  int statusesBefore = 0;
  {
    std::lock_guard<std::mutex> hold(recorder.lock);
    reported = recorder.errorCalls;
    statusesBefore = recorder.statusesAfterError;
  }
  EXPECT_GE(reported, 1);
  EXPECT_LE(reported, 2);
  if (reported == 1) {
    EXPECT_EQ(statusesBefore, 0);
  }
  // The loop keeps running: the window still closes the usual way and the
  // player can go on without a restart.
  EXPECT_FALSE(loop.WaitEnded(6s)) << LogText();
  EXPECT_EQ(engine->GetLoopState(), LoopState::kRunning);
  {
    std::lock_guard<std::mutex> hold(recorder.lock);
    EXPECT_EQ(recorder.errorCalls, reported);
    EXPECT_EQ(recorder.errorMessage, message);
    // Once an attempt has failed, no status makes the download look alive.
    EXPECT_EQ(recorder.statusesAfterError, statusesBefore);
    EXPECT_EQ(recorder.finishedCalls, 0);
  }
  // The player clears the way and resumes: the download completes.
  std::filesystem::remove(Sandbox() / "blocker");
  engine->Resume();
  ASSERT_TRUE(WaitFor([&] { return recorder.Finished() > 0; }, 60s)) << LogText();
  ExpectSameFiles(save);
  EXPECT_FALSE(engine->GetTorrentError());
  {
    std::lock_guard<std::mutex> hold(recorder.lock);
    EXPECT_GT(recorder.statusesAfterError, 0);
  }
  engine->Stop();
  ASSERT_TRUE(loop.WaitEnded(15s));
  std::string log = LogText();
  EXPECT_NE(log.find("torrent_error_alert:("), std::string::npos) << log;
  EXPECT_LT(log.find("CBT::Stop()"), log.find("Break Session Loop")) << log;
}

TEST_F(BtSwarmTest, TheLoopAnswersAtOnceAndStillHandsStatusEveryTwoSeconds) {
  // A slow web seed: time to count status updates and still pause midway
  // (a resume reconnects to it at once, as to a peer just left it would not).
  webSeedLimit_ = 2 * kMiB;
  ASSERT_NO_FATAL_FAILURE(StartSwarm(0, true, 40));
  auto engine = MakeEngine();
  Recorder recorder;
  LoopThread loop(*engine, recorder);
  ASSERT_TRUE(WaitFor([&] { return engine->GetLoopState() == LoopState::kRunning; }, 5s));

  // The click: the first status follows at once, not on the next tick.
  const auto clicked = std::chrono::steady_clock::now();
  ASSERT_NO_FATAL_FAILURE(StartDownload(*engine, Sandbox(), Sandbox() / "games"));
  ASSERT_TRUE(WaitFor([&] { return recorder.StatusCount() > 0; }, 10s, 5ms));
  const double firstStatus = SecondsBetween(clicked, std::chrono::steady_clock::now());

  // Still one status per two-second cycle while downloading.
  ASSERT_TRUE(WaitFor([&] { return recorder.Last().total_done > 0; }, 30s));
  const std::size_t before = recorder.StatusCount();
  std::this_thread::sleep_for(8s);  // the counting window itself, not a wait for an event
  const std::size_t during = recorder.StatusCount() - before;
  EXPECT_GE(during, 3u);
  EXPECT_LE(during, 6u);

  ASSERT_EQ(recorder.Finished(), 0) << "the download ran too fast to pause it midway";
  // A pause is saved as soon as the library confirms it: the resume file
  // then records the torrent paused (the saves before the pause do not).
  const auto paused = std::chrono::steady_clock::now();
  engine->Pause(0);
  ASSERT_TRUE(WaitFor(
      [&] {
        std::string bytes = ReadFileBytes(engine->GetResumePath());
        lt::error_code ec;
        lt::add_torrent_params params = lt::read_resume_data(bytes, ec);
        return !ec && (params.flags & lt::torrent_flags::paused);
      },
      10s, 5ms))
      << LogText();
  const double pauseSaved = SecondsBetween(paused, std::chrono::steady_clock::now());

  // The finish is handed on as soon as the library reports it.
  engine->Resume();
  std::chrono::steady_clock::time_point libraryFinished{}, handedOn{};
  ASSERT_TRUE(WaitFor(
      [&] {
        const auto now = std::chrono::steady_clock::now();
        if (libraryFinished == decltype(now){} &&
            engine->GetStatus(nullptr, 0xFFFFFFFFu).is_finished)
          libraryFinished = now;
        if (recorder.Finished() > 0) handedOn = now;
        return handedOn != decltype(now){};
      },
      60s, 5ms));
  // Zero when the finish was handed on before a status query could show it.
  const double finishHandedOn = libraryFinished == decltype(libraryFinished){}
                                    ? 0.0
                                    : SecondsBetween(libraryFinished, handedOn);
  std::printf("loop reaction: first status %.3f s, pause saved %.3f s, finish %.3f s\n",
              firstStatus, pauseSaved, finishHandedOn);
  // The cycle is two seconds; waiting for it would take up to two more.
  EXPECT_LT(firstStatus, 1.0);
  EXPECT_LT(pauseSaved, 1.0);
  EXPECT_LT(finishHandedOn, 1.0);

  // The stop still ends the loop after its grace.
  const auto stopped = std::chrono::steady_clock::now();
  engine->Stop();
  ASSERT_TRUE(loop.WaitEnded(15s));
  EXPECT_GE(SecondsBetween(stopped, loop.EndedAt()), 5.0);
}

TEST_F(BtSwarmTest, ACorruptPeerLeavesTheFailedPieceAndTheBanInTheLog) {
  // The only seeder serves a copy with one flipped byte in the largest file.
  std::string damagedFile;
  std::uint64_t damagedAt = 0;
  seederPayload_ = Sandbox() / "bad-seed";
  beforeSwarm_ = [&] {
    std::filesystem::copy(game_.payloadParent, seederPayload_,
                          std::filesystem::copy_options::recursive);
    demo_game::File largest{"", 0};
    for (const demo_game::File& file : demo_game::Layout(game_.totalBytes))
      if (file.size > largest.size) largest = file;
    damagedFile = largest.path;
    damagedAt = largest.size / 2;
    const auto path = seederPayload_ / game_.name / largest.path;
    std::string bytes = ReadFileBytes(path);
    bytes[damagedAt] = static_cast<char>(bytes[damagedAt] ^ 0x5A);
    testing_support::WriteFileBytes(path, bytes);
  };
  ASSERT_NO_FATAL_FAILURE(StartSwarm(1, false, 8));
  // The piece that holds the flipped byte.
  lt::torrent_info torrent(game_.torrentFile.string());
  int damagedPiece = -1;
  for (lt::file_index_t i : torrent.files().file_range()) {
    if (torrent.files().file_path(i) == game_.name + "/" + damagedFile)
      damagedPiece =
          static_cast<int>((torrent.files().file_offset(i) + damagedAt) / torrent.piece_length());
  }
  ASSERT_GE(damagedPiece, 0);

  auto engine = MakeEngine();
  Recorder recorder;
  LoopThread loop(*engine, recorder);
  ASSERT_NO_FATAL_FAILURE(StartDownload(*engine, Sandbox(), Sandbox() / "games"));
  const std::string failed = "hash_failed_alert(piece:" + std::to_string(damagedPiece) + ",";
  const std::string banned = "peer_ban_alert(ip:127.0.0.2,port:";
  ASSERT_TRUE(WaitFor(
      [&] {
        const std::string log = LogText();
        return log.find(failed) != std::string::npos && log.find(banned) != std::string::npos;
      },
      60s))
      << LogText();
  const std::string log = LogText();
  // One line per failed piece: only the damaged one failed.
  EXPECT_EQ(CountOf(log, "hash_failed_alert("), 1u) << log;
  EXPECT_EQ(CountOf(log, "peer_ban_alert("), 1u) << log;
  EXPECT_NE(log.find("\r\n", log.find(failed)), std::string::npos);
  engine->Stop();
  ASSERT_TRUE(loop.WaitEnded(15s));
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
  EXPECT_EQ(engine->GetTorrentName(), "游戏客户端");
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
