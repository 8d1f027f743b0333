#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/main/quit_request.h"
#include "app/main/window_session.h"
#include "base/log/log_file.h"
#include "base/system/single_instance.h"
#include "ui/main/downloader_window.h"
#include "ui/toolkit/skin_window_gtk.h"

namespace {

gboolean OnQuitSignal(gpointer) {
  RequestQuit();
  return G_SOURCE_CONTINUE;
}

}  // namespace

void WatchQuitRequests() {
  g_unix_signal_add(SIGTERM, OnQuitSignal, nullptr);
  g_unix_signal_add(SIGINT, OnQuitSignal, nullptr);
}

struct PresentRequestWatch::Watched {
  SingleInstance& instance;
  CDlgDownloader& window;
  guint source = 0;
};

namespace {

// Another start of the downloader asks for our window.
gboolean OnInstanceRequest(gint, GIOCondition, gpointer data) {
  auto* watched = static_cast<PresentRequestWatch::Watched*>(data);
  const std::optional<std::string> activationToken = watched->instance.TakeRequest();
  if (activationToken) {
    GtkWindow* gtk = toolkit::GtkHandle(watched->window);
    GdkWindow* gdk = gtk ? gtk_widget_get_window(GTK_WIDGET(gtk)) : nullptr;
    if (gtk && gdk && GDK_IS_X11_WINDOW(gdk)) {
      // A fresh server time, so that the window manager sees a recent request.
      gtk_window_present_with_time(gtk, gdk_x11_get_server_time(gdk));
    } else if (gtk) {
      // A Wayland compositor gives the focus only for a token of a launch the
      // player made; ours would be refused. GTK presents with this one.
      GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(gtk));
      if (!activationToken->empty() && GDK_IS_WAYLAND_DISPLAY(display))
        gdk_wayland_display_set_startup_notification_id(display, activationToken->c_str());
      gtk_window_present(gtk);
    }
    CLogFile::Instance().Write(activationToken->empty()
                                   ? "Another start asked for the window\r\n"
                                   : "Another start asked for the window, with a token\r\n");
  }
  return G_SOURCE_CONTINUE;
}

const char* NonEmptyVariable(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

}  // namespace

// GLib's launchers set both; the first is the newer name.
std::string StartActivationToken() {
  for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"})
    if (const char* token = NonEmptyVariable(name)) return token;
  return {};
}

PresentRequestWatch::PresentRequestWatch(SingleInstance& instance, CDlgDownloader& window)
    : watched_(new Watched{instance, window}) {
  if (instance.ListenHandle() != kNoNativeHandle)
    watched_->source = g_unix_fd_add(static_cast<int>(instance.ListenHandle()), G_IO_IN,
                                     OnInstanceRequest, watched_.get());
}

PresentRequestWatch::~PresentRequestWatch() {
  if (watched_->source) g_source_remove(watched_->source);
}

unsigned long WindowSystemId(CDlgDownloader& window) {
  GtkWindow* gtk = toolkit::GtkHandle(window);
  GdkWindow* gdk = gtk ? gtk_widget_get_window(GTK_WIDGET(gtk)) : nullptr;
  if (!gdk || !GDK_IS_X11_WINDOW(gdk)) return 0;
  return gdk_x11_window_get_xid(gdk);
}
