/* Stands for the player's file manager on a Wayland desktop: a key pressed in
 * its window launches the command given, the way a desktop launcher is
 * double-clicked, with the activation token the compositor grants for that key
 * press in the launched program's environment.
 *
 *   activation_launcher COMMAND [ARGUMENT...]
 *
 * Prints "launched" once the command has started, "failed: ..." otherwise. */

#include <gtk/gtk.h>
#include <stdio.h>

static char** command;

static gboolean OnKey(GtkWidget* widget, GdkEventKey* event, gpointer data) {
  (void)data;
  GString* line = g_string_new(NULL);
  for (char** word = command; *word; ++word) {
    gchar* quoted = g_shell_quote(*word);
    g_string_append(line, quoted);
    g_string_append_c(line, ' ');
    g_free(quoted);
  }
  GError* error = NULL;
  GAppInfo* app = g_app_info_create_from_commandline(
      line->str, "launched", G_APP_INFO_CREATE_SUPPORTS_STARTUP_NOTIFICATION, &error);
  GdkAppLaunchContext* context = gdk_display_get_app_launch_context(gtk_widget_get_display(widget));
  gdk_app_launch_context_set_timestamp(context, event->time);
  if (app && g_app_info_launch(app, NULL, G_APP_LAUNCH_CONTEXT(context), &error))
    printf("launched\n");
  else
    printf("failed: %s\n", error ? error->message : "?");
  fflush(stdout);
  g_clear_error(&error);
  g_object_unref(context);
  if (app) g_object_unref(app);
  g_string_free(line, TRUE);
  return TRUE;
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc < 2) {
    fprintf(stderr, "usage: activation_launcher COMMAND [ARGUMENT...]\n");
    return 2;
  }
  command = argv + 1;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "activation launcher");
  gtk_window_set_default_size(GTK_WINDOW(window), 320, 200);
  g_signal_connect(window, "key-press-event", G_CALLBACK(OnKey), NULL);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
