#include <gtk/gtk.h>

#include "app/crash/install_error_box.h"

bool ShowCrashGuardInstallError(const std::string& reason) {
  if (!gtk_init_check(nullptr, nullptr)) return false;
  GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                          GTK_BUTTONS_OK, "%s", reason.c_str());
  gtk_window_set_title(GTK_WINDOW(box), "crInstall error");
  gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
  gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);
  while (gtk_events_pending()) gtk_main_iteration();
  return true;
}
