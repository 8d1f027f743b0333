#include <gtk/gtk.h>

#include "ui/dialogs/dialog_icon.h"
#include "ui/toolkit/skin_window_gtk.h"

namespace dialogs {

void UseOwnerIcon(toolkit::SkinWindow& dialog) {
  GtkWindow* window = toolkit::GtkHandle(dialog);
  toolkit::SkinWindow* owner = dialog.Owner();
  if (!window || !owner || !toolkit::GtkHandle(*owner)) return;
  GList* icons = gtk_window_get_icon_list(toolkit::GtkHandle(*owner));
  // Without an icon of its own the owner shows the program's default icon,
  // which the dialog then gets as well.
  if (icons) gtk_window_set_icon_list(window, icons);
  g_list_free(icons);
}

}  // namespace dialogs
