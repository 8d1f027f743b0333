#include <gtk/gtk.h>

#include "ui/main/window_icon.h"
#include "ui/toolkit/skin_resources.h"
#include "ui/toolkit/skin_window_gtk.h"

namespace {
constexpr char kIconImage[] = "skin/downloader/icon.png";
}

bool SetProgramIcon(toolkit::SkinWindow& window) {
  auto bytes = toolkit::SkinResources::Instance().Read(kIconImage);
  if (!bytes) return false;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  bool ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes->data()),
                                    bytes->size(), nullptr) &&
            gdk_pixbuf_loader_close(loader, nullptr);
  GdkPixbuf* icon = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (icon) {
    gtk_window_set_default_icon(icon);
    if (GtkWindow* gtk = toolkit::GtkHandle(window)) gtk_window_set_icon(gtk, icon);
  }
  g_object_unref(loader);
  return icon != nullptr;
}
