// bramble: the downloader. Sets up the process-wide facilities in a fixed
// order, shows the main window, runs the torrent thread beside the window's
// loop, and tears everything down in reverse once the window is gone.
#include <curl/curl.h>
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <pthread.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "build_settings.h"
#include "crash_guard.h"
#include "downloader_window.h"
#include "folders.h"
#include "install_error_box.h"
#include "log_file.h"
#include "toolkit.h"
#include "torrent_thread.h"
#ifdef BRAMBLE_CRASH_ON_REQUEST
#include "crash_on_request.h"
#endif

namespace {

constexpr char kWindowTitle[] = "DownLoader";
constexpr char kBanner[] = "=============================================================\r\n";

// A request to end the session (logout, kill, Ctrl+C) closes the window the
// way its close button does, without a question: nobody is there to answer.
gboolean OnQuitSignal(gpointer window) {
  static_cast<CDlgDownloader*>(window)->QuitWithoutQuestion();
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
  std::setlocale(LC_ALL, "");
  // A close request that arrives before the window can take it waits until it
  // can; every thread started meanwhile inherits the block.
  sigset_t quitSignals;
  sigemptyset(&quitSignals);
  sigaddset(&quitSignals, SIGTERM);
  sigaddset(&quitSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &quitSignals, nullptr);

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

  curl_global_init(CURL_GLOBAL_ALL);

  if (!toolkit::Initialize(&argc, &argv)) {
    std::fprintf(stderr, "bramble: cannot open the display\n");
    return 1;
  }
  toolkit::SetResourcePath(ModuleFolder());
  toolkit::SetResourceZip("downloader.skin");

  CDlgDownloader window;
  window.Create(nullptr, kWindowTitle);
  window.CenterWindow();
  window.ShowWindow(true, true);
  SetCrashGuardWindow(XWindowOf(window));
  g_unix_signal_add(SIGTERM, OnQuitSignal, &window);
  g_unix_signal_add(SIGINT, OnQuitSignal, &window);
  pthread_sigmask(SIG_UNBLOCK, &quitSignals, nullptr);

#ifdef BRAMBLE_CRASH_ON_REQUEST
  ScheduleCrashOnRequest();
#endif
  std::thread torrentThread(RunTorrentThread, &window);
  toolkit::RunMessageLoop();

  torrentThread.join();
  SetCrashGuardWindow(0);
  toolkit::Terminate();
  curl_global_cleanup();
  log.Close();
  UninstallCrashGuard();
  return 0;
}
