// bramble: the downloader. Sets up the process-wide facilities in a fixed
// order, shows the main window, runs the torrent thread beside the window's
// loop, and tears everything down in reverse once the window is gone.
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "app/crash/crash_guard.h"
#include "app/crash/install_error_box.h"
#include "app/main/torrent_thread.h"
#include "base/core/build_settings.h"
#include "base/core/folders.h"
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

constexpr char kWindowTitle[] = "DownLoader";
// How long a second start waits for the running downloader to answer.
constexpr auto kPresentTimeout = std::chrono::seconds(10);
constexpr char kBanner[] = "=============================================================\r\n";

// The window once it is shown, for later starts that ask for it.
CDlgDownloader* g_window = nullptr;

// A request to end the session (logout, kill, Ctrl+C) closes the window the
// way its close button does, without a question: nobody is there to answer.
// One that comes before the window is shown waits for it.
struct QuitRequest {
  CDlgDownloader* window = nullptr;
  bool pending = false;
};

gboolean OnQuitSignal(gpointer data) {
  auto* quit = static_cast<QuitRequest*>(data);
  if (quit->window)
    quit->window->QuitWithoutQuestion();
  else
    quit->pending = true;
  return G_SOURCE_CONTINUE;
}

// Another start of the downloader asks for our window.
gboolean OnInstanceRequest(gint, GIOCondition, gpointer data) {
  auto* instance = static_cast<SingleInstance*>(data);
  if (instance->TakeRequest() && g_window) {
    GtkWindow* gtk = g_window->GtkHandle();
    GdkWindow* gdk = gtk ? gtk_widget_get_window(GTK_WIDGET(gtk)) : nullptr;
    if (gtk && gdk && GDK_IS_X11_WINDOW(gdk)) {
      // A fresh server time, so that the window manager sees a recent request.
      gtk_window_present_with_time(gtk, gdk_x11_get_server_time(gdk));
    } else if (gtk) {
      gtk_window_present(gtk);
    }
    CLogFile::Instance().Write("Another start asked for the window\r\n");
  }
  return G_SOURCE_CONTINUE;
}

unsigned long XWindowOf(CDlgDownloader& window) {
  GtkWindow* gtk = window.GtkHandle();
  GdkWindow* gdk = gtk ? gtk_widget_get_window(GTK_WIDGET(gtk)) : nullptr;
  if (!gdk || !GDK_IS_X11_WINDOW(gdk)) return 0;
  return gdk_x11_window_get_xid(gdk);
}

}  // namespace

int main(int argc, char** argv) {
  // One downloader per folder, decided before anything else starts: a second
  // engine would write the same resume file and game files.
  std::unique_ptr<SingleInstance> instance = SingleInstance::Claim(GetModuleFolder());
  if (!instance) {
    AskRunningInstanceToPresent(GetModuleFolder(), kPresentTimeout);
    return 0;
  }
  std::setlocale(LC_ALL, "");
  // Taken over first thing: libraries start threads before main, so blocking
  // the signals cannot keep their default action (death) away.
  static QuitRequest quit;
  g_unix_signal_add(SIGTERM, OnQuitSignal, &quit);
  g_unix_signal_add(SIGINT, OnQuitSignal, &quit);

  CrashGuardInstallResult guard = InstallCrashGuard(DownloaderCrashGuardConfig());
  if (!guard) {
    if (!ShowCrashGuardInstallError(guard.reason)) {
      std::fprintf(stderr, "crInstall error: %s\n", guard.reason.c_str());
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

  if (!toolkit::Initialize(&argc, &argv)) {
    std::fprintf(stderr, "bramble: cannot open the display\n");
    return 1;
  }
  toolkit::SetResourcePath(GetModuleFolder());
  toolkit::SetResourceZip("downloader.skin");

  CDlgDownloader window;
  window.Create(nullptr, kWindowTitle);
  window.CenterWindow();
  window.ShowWindow(true, true);
  SetCrashGuardWindow(XWindowOf(window));
  quit.window = &window;
  if (quit.pending) window.QuitWithoutQuestion();
  g_window = &window;
  guint instanceWatch = 0;
  if (instance->ListenDescriptor() >= 0)
    instanceWatch =
        g_unix_fd_add(instance->ListenDescriptor(), G_IO_IN, OnInstanceRequest, instance.get());

#ifdef BRAMBLE_CRASH_ON_REQUEST
  ScheduleCrashOnRequest();
#endif
  std::thread torrentThread(RunTorrentThread, &window);
  toolkit::RunMessageLoop();

  torrentThread.join();
  if (instanceWatch) g_source_remove(instanceWatch);
  g_window = nullptr;
  quit.window = nullptr;
  SetCrashGuardWindow(0);
  toolkit::Terminate();
  // The reports still queued get a short while to go out; what is left after
  // that is dropped with a log line. A request still running only means the
  // HTTP library is left to the end of the process.
  (void)StopUsageReports(kUsageReportDrainAtExit);
  log.Close();
  UninstallCrashGuard();
  return 0;
}
