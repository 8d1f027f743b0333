#include <gdk/gdk.h>
#include <gdk/gdkx.h>

#include <string>

#include "app/crash_sender/jpeg_file_gtk.h"
#include "app/crash_sender/window_screenshot.h"

Outcome SaveWindowAsJpeg(unsigned long window, int quality, const std::filesystem::path& file) {
  auto fail = [](std::string why) { return Outcome::Error(std::move(why)); };
  if (window == 0) return fail("no window given");
  if (!gdk_init_check(nullptr, nullptr)) return fail("no display");
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return fail("not an X display");

  // A window of another process: errors (it may be gone already) must not end us.
  gdk_x11_display_error_trap_push(display);
  GdkWindow* foreign = gdk_x11_window_foreign_new_for_display(display, window);
  GdkPixbuf* picture = nullptr;
  if (foreign != nullptr) {
    int width = gdk_window_get_width(foreign);
    int height = gdk_window_get_height(foreign);
    if (width > 0 && height > 0) picture = gdk_pixbuf_get_from_window(foreign, 0, 0, width, height);
    g_object_unref(foreign);
  }
  gdk_x11_display_error_trap_pop_ignored(display);
  if (picture == nullptr) return fail("cannot read window " + std::to_string(window));

  Outcome saved = SavePixbufAsJpeg(picture, quality, file);
  g_object_unref(picture);
  return saved;
}
