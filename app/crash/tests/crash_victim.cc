// A stand-in for the downloader's start-up, for the crash reporter's tests only:
// installs the guard exactly as the downloader does, writes the start banner,
// shows a small window and then does what its argument asks:
//   segv | throw | oom | overflow | thread | thread-overflow | plain-thread-overflow
//                        crash that way (deliberate_crash.h)
//   idle                 stay open until SIGTERM/SIGINT or the window is closed
// CRASH_VICTIM_UPLOAD_URL replaces the configured upload address.
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/crash/crash_guard.h"
#include "app/crash/deliberate_crash.h"
#include "app/crash/tests/victim_start.h"
#include "base/log/log_file.h"

namespace {

std::string g_action;
bool g_acted = false;

gboolean OnCloseRequest(gpointer window) {
  CLogFile::Instance().Write("close requested\r\n");
  gtk_widget_destroy(GTK_WIDGET(window));
  return G_SOURCE_REMOVE;
}

gboolean Act(gpointer window) {
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
  SetCrashGuardWindow(GDK_WINDOW_XID(native));
  gdk_display_sync(gdk_window_get_display(native));
  CLogFile::Instance().Write("window shown\r\n");
  CrashDeliberately(g_action);
  return G_SOURCE_REMOVE;
}

gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer) {
  // A flat colour the tests look for in the screenshot.
  cairo_set_source_rgb(cr, 0.8, 0.1, 0.1);
  cairo_paint(cr);
  if (!g_acted) {
    g_acted = true;
    g_idle_add(Act, widget);
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  g_action = argc > 1 ? argv[1] : "idle";
  if (!StartLikeTheDownloader(std::getenv("CRASH_VICTIM_UPLOAD_URL"))) return 1;

  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "crash victim");
  gtk_window_set_default_size(GTK_WINDOW(window), 320, 200);
  gtk_window_move(GTK_WINDOW(window), 40, 40);
  gtk_widget_set_app_paintable(window, TRUE);
  g_signal_connect(window, "draw", G_CALLBACK(OnDraw), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  // A request to close, never a crash.
  g_unix_signal_add(SIGTERM, OnCloseRequest, window);
  g_unix_signal_add(SIGINT, OnCloseRequest, window);
  gtk_widget_show_all(window);
  gtk_main();

  EndLikeTheDownloader();
  return 0;
}
