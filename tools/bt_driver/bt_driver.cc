// Headless driver of the torrent engine: the calls and the loop the window
// makes, with a status line per update instead of a window. For tests, the
// benchmark and trying things by hand.
//
// Usage: bt_driver --folder DIR --save DIR [--torrent FILE] [--exit-when-finished]
//                  [--seconds N] [--download-limit BPS] [--upload-limit BPS]
//                  [--no-utp] [--mmap | --library-posix] [--no-sync] [--quiet]
//                  [--trace-start]
// DIR is the downloader's own folder: download.torrent is read from it (copied
// there from --torrent when given), and the resume data and logs go there.
// --no-sync writes resume data without syncing the downloaded files first
// (only for measuring what the sync costs); --mmap and --library-posix choose
// the library's own disk back ends, to measure ours against. --trace-start prints each state the
// torrent passes through until it downloads, with milliseconds: how long a
// restart takes to get going, and whether it checked files on the way.
// Exit code: 0 finished, 3 torrent error, 1 stopped before finishing, 2 usage.
#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/core/utf8_path.h"
#include "base/log/log_file.h"
#include "engine/bt.h"
#include "engine/dht_routers.h"
#include "tools/bt_driver/driver_main.h"

namespace {

struct Shared {
  std::mutex lock;
  std::condition_variable changed;
  bool finished = false;
  bool failed = false;
  bool quiet = false;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

double Elapsed(const Shared& shared) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - shared.start).count();
}

void OnStatus(const lt::torrent_status* status, void* context) {
  auto* shared = static_cast<Shared*>(context);
  if (!status) {
    std::printf("%.1f finished\n", Elapsed(*shared));
    std::fflush(stdout);
    std::lock_guard<std::mutex> hold(shared->lock);
    shared->finished = true;
    shared->changed.notify_all();
    return;
  }
  if (shared->quiet) return;
  std::printf(
      "%.1f status state=%d progress=%d.%02d%% done=%lld rate=%d seeds=%d peers=%d "
      "connections=%d paused=%d\n",
      Elapsed(*shared), static_cast<int>(status->state), status->progress_ppm / 10000,
      status->progress_ppm % 10000 / 100, static_cast<long long>(status->total_done),
      status->download_payload_rate, status->num_seeds, status->num_peers, status->num_connections,
      static_cast<bool>(status->flags & lt::torrent_flags::paused));
  std::fflush(stdout);
}

void OnError(const char* filename, const char* message, void* context) {
  auto* shared = static_cast<Shared*>(context);
  std::printf("%.1f error file=%s message=%s\n", Elapsed(*shared), filename, message);
  std::fflush(stdout);
  std::lock_guard<std::mutex> hold(shared->lock);
  shared->failed = true;
  shared->changed.notify_all();
}

struct Options {
  std::filesystem::path folder, save, torrent;
  bool exitWhenFinished = false;
  bool noSync = false;
  bool quiet = false;
  bool traceStart = false;
  double seconds = 0;
  int downloadLimit = -1, uploadLimit = -1;
  EngineConfig config = LoopbackEngineConfig();
};

// The options, or nothing after saying on stderr what is wrong.
std::optional<Options> ParseArguments(const std::vector<std::string>& argv) {
  Options options;
  const std::size_t argc = argv.size();
  for (std::size_t i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--folder" && hasValue)
      options.folder = PathFromUtf8(argv[++i]);
    else if (arg == "--save" && hasValue)
      options.save = PathFromUtf8(argv[++i]);
    else if (arg == "--torrent" && hasValue)
      options.torrent = PathFromUtf8(argv[++i]);
    else if (arg == "--seconds" && hasValue)
      options.seconds = std::stod(argv[++i]);
    else if (arg == "--download-limit" && hasValue)
      options.downloadLimit = std::stoi(argv[++i]);
    else if (arg == "--upload-limit" && hasValue)
      options.uploadLimit = std::stoi(argv[++i]);
    else if (arg == "--exit-when-finished")
      options.exitWhenFinished = true;
    else if (arg == "--no-utp")
      options.config.enableOutgoingUtp = options.config.enableIncomingUtp = false;
    else if (arg == "--mmap")
      options.config.disk = DiskBackend::kMmap;
    else if (arg == "--library-posix")
      options.config.disk = DiskBackend::kLibraryPosix;
    else if (arg == "--no-sync")
      options.noSync = true;
    else if (arg == "--quiet")
      options.quiet = true;
    else if (arg == "--trace-start")
      options.traceStart = true;
    else {
      std::fprintf(stderr, "bt_driver: unexpected argument %s\n", argv[i].c_str());
      return std::nullopt;
    }
  }
  if (options.folder.empty() || options.save.empty()) {
    std::fprintf(stderr,
                 "usage: bt_driver --folder DIR --save DIR [--torrent FILE] "
                 "[--exit-when-finished] [--seconds N] [--download-limit BPS] "
                 "[--upload-limit BPS] [--no-utp] [--mmap | --library-posix] [--no-sync] [--quiet] "
                 "[--trace-start]\n");
    return std::nullopt;
  }
  return options;
}

std::atomic<bool> g_interrupted{false};
void OnSignal(int) {
  g_interrupted = true;
}

// Until a signal, a torrent error, the finish (when told to exit then) or the
// time given.
void WaitForTheEnd(Shared& shared, const Options& options) {
  std::unique_lock<std::mutex> hold(shared.lock);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(options.seconds);
  while (!g_interrupted && !shared.failed && !(options.exitWhenFinished && shared.finished) &&
         (options.seconds <= 0 || std::chrono::steady_clock::now() < deadline))
    shared.changed.wait_for(hold, std::chrono::milliseconds(100));
}

// The status lines come every cycle, too coarse to time a start: poll the
// state instead until the torrent transfers or is done.
void TraceStart(CBT& engine, const Shared& shared) {
  int last = -1;
  for (int polls = 0; polls < 60000 && !g_interrupted; ++polls) {
    lt::torrent_status status;
    engine.GetStatus(&status, 0);
    const int state = static_cast<int>(status.state);
    if (state != last) {
      std::printf("%.3f state=%d\n", Elapsed(shared), state);
      std::fflush(stdout);
      last = state;
    }
    if (status.state == lt::torrent_status::downloading ||
        status.state == lt::torrent_status::finished || status.state == lt::torrent_status::seeding)
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

int RunBtDriver(const std::vector<std::string>& arguments) {
  const std::optional<Options> options = ParseArguments(arguments);
  if (!options) return 2;
  Shared shared;
  shared.quiet = options->quiet;
  std::filesystem::create_directories(options->folder);
  const std::filesystem::path folder = std::filesystem::absolute(options->folder);
  const std::filesystem::path save = std::filesystem::absolute(options->save);
  if (!options->torrent.empty())
    std::filesystem::copy_file(options->torrent, folder / kTorrentFileName,
                               std::filesystem::copy_options::overwrite_existing);
  std::filesystem::current_path(folder);
  signal(SIGINT, OnSignal);
  signal(SIGTERM, OnSignal);

  CLogFile log(folder / "logs", &CLogFile::LocalNow);
  CBT engine(options->config, &log);
  // The window's order: load, resume folder, then on start the save path,
  // add (with resume data when there is some) and resume.
  if (!engine.LoadTorrent()) {
    std::printf("0.0 error message=cannot load download.torrent\n");
    return 3;
  }
  engine.SetResumeFolder(folder);
  engine.SetErrorCallback(OnError);
  if (options->noSync) engine.SetStorageSync(nullptr);
  // The torrent thread: the build's DHT routers, then the loop.
  std::thread loop([&] {
    AddConfiguredDhtRouters(engine);
    engine.RunAlertLoop(OnStatus, &shared);
  });

  engine.SetSavePath(save);
  bool continuing = engine.HasResumeData();
  if (!engine.AddTorrent(continuing ? 1 : 0)) std::printf("0.0 error message=torrent not added\n");
  if (options->downloadLimit >= 0) engine.SetDownloadLimit(options->downloadLimit);
  if (options->uploadLimit >= 0) engine.SetUploadLimit(options->uploadLimit);
  engine.Resume();
  std::printf("0.0 started %s listen=%d total=%lld\n", continuing ? "continue" : "begin",
              engine.GetListenPort(), static_cast<long long>(engine.GetTotalSize()));
  std::fflush(stdout);
  if (options->traceStart) TraceStart(engine, shared);

  WaitForTheEnd(shared, *options);
  lt::torrent_status last;
  engine.GetStatus(&last, 0xFFFFFFFFu);
  engine.Stop();
  loop.join();
  std::printf("%.1f loop ended done=%lld downloaded=%lld\n", Elapsed(shared),
              static_cast<long long>(last.total_done),
              static_cast<long long>(last.total_payload_download));
  if (shared.failed) return 3;
  return shared.finished ? 0 : 1;
}
