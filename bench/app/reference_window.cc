// reference_window: the yardstick for the downloader's start-up. The least a
// GTK 3 program does to put the same picture on screen: an undecorated window
// of the layout's size that paints the layout's background image. The app
// benchmark times it with the same watcher as the real window.
//
//   reference_window IMAGE.png WIDTH HEIGHT TITLE
// Stays until it is sent SIGTERM.
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

namespace {

gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
  cairo_set_source_surface(cr, static_cast<cairo_surface_t*>(data), 0, 0);
  cairo_paint(cr);
  return TRUE;
}

gboolean OnTerm(gpointer) {
  gtk_main_quit();
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: reference_window IMAGE.png WIDTH HEIGHT TITLE\n");
    return 2;
  }
  g_unix_signal_add(SIGTERM, OnTerm, nullptr);
  gtk_init(&argc, &argv);
  // Decoded at start, as the downloader decodes its background for the first paint.
  cairo_surface_t* image = cairo_image_surface_create_from_png(argv[1]);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "reference_window: cannot read %s\n", argv[1]);
    return 1;
  }
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), argv[4]);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  gtk_widget_set_app_paintable(window, TRUE);
  gtk_widget_set_size_request(window, std::atoi(argv[2]), std::atoi(argv[3]));
  g_signal_connect(window, "draw", G_CALLBACK(OnDraw), image);
  gtk_widget_show(window);
  gtk_main();
  cairo_surface_destroy(image);
  return 0;
}
