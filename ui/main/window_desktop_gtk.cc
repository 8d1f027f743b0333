#include <gtk/gtk.h>

#include "ui/main/window_desktop_platform.h"
#include "ui/toolkit/skin_window_gtk.h"

namespace window_desktop {

std::string CaptionOf(toolkit::SkinWindow& window) {
  GtkWindow* gtk = toolkit::GtkHandle(window);
  const char* title = gtk ? gtk_window_get_title(gtk) : nullptr;
  if (title && *title) return title;
  const char* program = g_get_prgname();
  return program ? program : "";
}

desktop::WindowPresence PresenceOf(toolkit::SkinWindow& window) {
  desktop::WindowPresence presence;
  GtkWindow* gtk = toolkit::GtkHandle(window);
  GdkWindow* gdk = gtk ? gtk_widget_get_window(GTK_WIDGET(gtk)) : nullptr;
  if (!gtk || !gdk) return presence;
  presence.iconified = (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_ICONIFIED) != 0;
  presence.active = gtk_window_is_active(gtk);
  return presence;
}

void Raise(toolkit::SkinWindow& window) {
  GtkWindow* gtk = toolkit::GtkHandle(window);
  if (!gtk) return;
  gtk_window_deiconify(gtk);
  gtk_window_present(gtk);
}

desktop::NativeWindowSource NativeWindowOf(toolkit::SkinWindow&) {
  return {};
}

}  // namespace window_desktop
