// bramble: the downloader. Sets up the process-wide facilities in a fixed
// order, shows the main window, runs the torrent thread beside the window's
// loop, and tears everything down in reverse once the window is gone.
#include "app/main/bramble_main.h"

#include <chrono>
#include <clocale>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "app/crash/crash_guard.h"
#include "app/crash/install_error_box.h"
#include "app/main/torrent_thread.h"
#include "app/main/window_session.h"
#include "app/main/window_thread.h"
#include "base/core/build_settings.h"
#include "base/core/folders.h"
#include "base/desktop/trusted_launcher.h"
#include "base/log/log_file.h"
#include "base/system/single_instance.h"
#include "report/usage_report.h"
#include "ui/main/downloader_window.h"
#include "ui/toolkit/toolkit.h"
#ifdef BRAMBLE_CRASH_ON_REQUEST
#include "app/main/crash_on_request.h"
#endif
#ifdef BRAMBLE_STATS_BASE_FROM_ENV
#include "app/main/stats_base_from_env.h"
#endif

namespace {

// How long a second start waits for the running downloader to answer.
constexpr auto kPresentTimeout = std::chrono::seconds(10);
constexpr char kBanner[] = "=============================================================\r\n";

}  // namespace

int BrambleMain(int* argc, char*** argv) {
  // One downloader per folder, decided before anything else starts: a second
  // engine would write the same resume file and game files.
  std::unique_ptr<SingleInstance> instance = SingleInstance::Claim(GetModuleFolder());
  if (!instance) {
    AskRunningInstanceToPresent(GetModuleFolder(), kPresentTimeout, StartActivationToken());
    return 0;
  }
  std::setlocale(LC_ALL, "");
  WatchQuitRequests();

  const Outcome guard = InstallCrashGuard(DownloaderCrashGuardConfig());
  if (!guard) {
    if (!ShowCrashGuardInstallError(guard.message())) {
      std::fprintf(stderr, "crInstall error: %s\n", guard.message().c_str());
    }
    return 1;
  }
  AddCrashGuardScreenshot(95);

  CLogFile& log = CLogFile::Instance();
  log.Write("%s", kBanner);
  log.Write("Program Start\r\n");
  log.Write("%s", kBanner);

#ifdef BRAMBLE_STATS_BASE_FROM_ENV
  UseStatsBaseFromEnvironment();
#endif

  if (!toolkit::Initialize(argc, argv)) {
    std::fprintf(stderr, "bramble: cannot open the display\n");
    return 1;
  }
  toolkit::SetResourcePath(GetModuleFolder());
  toolkit::SetResourceZip("downloader.skin");
  const std::string title = DownloaderWindowTitle();
  if (!EnterWindowThreadServices()) return 0;

  CDlgDownloader window;
  window.Create(nullptr, title);
  window.CenterWindow();
  window.ShowWindow(true, true);
  SetCrashGuardWindow(WindowSystemId(window));
  // Where no other process may picture the window (Wayland), the crash report's
  // picture comes from the frames the window keeps of its own paint.
  if (WindowSystemId(window) == 0) SetCrashGuardFrame(toolkit::KeepPaintedFrames(window));
  SetQuitTarget(&window);
  auto presentWatch = std::make_unique<PresentRequestWatch>(*instance, window);

#ifdef BRAMBLE_CRASH_ON_REQUEST
  ScheduleCrashOnRequest();
#endif
  std::thread torrentThread(RunTorrentThread, &window);
  toolkit::RunMessageLoop();

  torrentThread.join();
  presentWatch.reset();
  SetQuitTarget(nullptr);
  SetCrashGuardWindow(0);
  SetCrashGuardFrame(nullptr);
  toolkit::Terminate();
  LeaveWindowThreadServices();
  // The reports still queued get a short while to go out; what is left after
  // that is dropped with a log line. A request still running only means the
  // HTTP library is left to the end of the process.
  (void)StopUsageReports(kUsageReportDrainAtExit);
  // "开始游戏" places the launcher again just before the window closes; its
  // trusted mark gets its bounded while to finish.
  (void)desktop::WaitForTrustedMarks(desktop::kTrustedMarkWait);
  log.Close();
  UninstallCrashGuard();
  return 0;
}
