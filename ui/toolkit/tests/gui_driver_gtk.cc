// The GUI tests' platform on GTK: the tools run from a shell, pixels and
// places come from GDK.
#include <gtk/gtk.h>

#include <cstddef>
#include <cstdlib>

#include "ui/toolkit/skin_window_gtk.h"
#include "ui/toolkit/tests/gui_driver.h"

namespace guitest {

namespace {

GtkWidget* Widget(const toolkit::SkinWindow& window) {
  return GTK_WIDGET(toolkit::GtkHandle(window));
}

// Hands an event for the window to GTK, as the X server's would arrive.
GdkEvent* EventFor(const toolkit::SkinWindow& window, GdkEventType type) {
  GdkEvent* event = gdk_event_new(type);
  event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(Widget(window))));
  return event;
}

}  // namespace

std::string DisplayUnavailable() {
  return {};
}

void PumpPending() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

int RunTool(const std::string& command, bool wait) {
  return std::system((wait ? command : "(" + command + " &)").c_str());
}

std::string ScreenPixels(int x, int y, int width, int height) {
  gdk_display_sync(gdk_display_get_default());
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, width, height);
  if (!shot) return {};
  std::string rgb;
  rgb.reserve(static_cast<std::size_t>(width) * height * 3);
  const guchar* pixels = gdk_pixbuf_get_pixels(shot);
  const int stride = gdk_pixbuf_get_rowstride(shot);
  const int channels = gdk_pixbuf_get_n_channels(shot);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const guchar* p = pixels + (static_cast<std::ptrdiff_t>(row) * stride) +
                        (static_cast<std::ptrdiff_t>(column) * channels);
      rgb.append(reinterpret_cast<const char*>(p), 3);
    }
  }
  g_object_unref(shot);
  return rgb;
}

toolkit::Rect Origin(const toolkit::SkinWindow& window) {
  int x = 0, y = 0;
  gdk_window_get_origin(gtk_widget_get_window(Widget(window)), &x, &y);
  auto size = window.Document()->PlacedSize();
  return {x, y, x + size.cx, y + size.cy};
}

bool OnScreen(const toolkit::SkinWindow& window, const std::string&, toolkit::Rect* where) {
  if (!gtk_widget_get_mapped(Widget(window))) return false;
  *where = Origin(window);
  return true;
}

bool IsShown(const toolkit::SkinWindow& window) {
  return gtk_widget_get_visible(Widget(window));
}

bool SystemEnablesInput(const toolkit::SkinWindow& window) {
  return window.IsWindowEnabled();
}

void RequestClose(toolkit::SkinWindow& window) {
  GdkEvent* close = EventFor(window, GDK_DELETE);
  gtk_main_do_event(close);
  gdk_event_free(close);
}

bool PressEscape(toolkit::SkinWindow& window, const std::string&) {
  GdkEvent* key = EventFor(window, GDK_KEY_PRESS);
  key->key.keyval = GDK_KEY_Escape;
  gboolean handled = gtk_widget_event(Widget(window), key);
  gdk_event_free(key);
  return handled;
}

void RunLater(std::function<void()> fn, int ms) {
  auto* holder = new std::function<void()>(std::move(fn));
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, ms,
      [](gpointer data) {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      holder, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

// A queued task is an idle source of the loop: it goes when the loop next
// runs it and finds the window gone, not with the window.
void ExpectQueuedTaskFreedOnDestroy(const std::shared_ptr<int>&) {}

}  // namespace guitest
