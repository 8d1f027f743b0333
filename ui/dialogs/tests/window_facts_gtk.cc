/*
 * Reads a GTK window's title, role and icon presence into WindowFacts, and gives a window a
 * generated icon. A window with no GTK handle yields empty facts.
 */
#include <gtk/gtk.h>

#include "ui/dialogs/tests/window_facts.h"
#include "ui/toolkit/skin_window_gtk.h"

namespace dialogs_test {

WindowFacts FactsOf(toolkit::SkinWindow& window) {
  GtkWindow* gtk = toolkit::GtkHandle(window);
  WindowFacts facts;
  if (!gtk) return facts;
  const char* title = gtk_window_get_title(gtk);
  const char* role = gtk_window_get_role(gtk);
  facts.title = title ? title : "";
  facts.windowClass = role ? role : "";
  facts.hasIcon = gtk_window_get_icon(gtk) != nullptr;
  return facts;
}

void GiveIcon(toolkit::SkinWindow& window) {
  GdkPixbuf* icon = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 32, 32);
  gdk_pixbuf_fill(icon, 0x3366ccff);
  gtk_window_set_icon(toolkit::GtkHandle(window), icon);
  // gtk_window_set_icon takes its own reference, so dropping ours leaves the window holding the
  // pixbuf.
  g_object_unref(icon);
}

}  // namespace dialogs_test
