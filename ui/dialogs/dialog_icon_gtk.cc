#include <gtk/gtk.h>

#include "ui/dialogs/dialog_icon.h"

namespace dialogs {

void UseOwnerIcon(toolkit::SkinWindow& dialog) {
  GtkWindow* window = dialog.GtkHandle();
  toolkit::SkinWindow* owner = dialog.Owner();
  if (!window || !owner || !owner->GtkHandle()) return;
  GList* icons = gtk_window_get_icon_list(owner->GtkHandle());
  // Without an icon of its own the owner shows the program's default icon,
  // which the dialog then gets as well.
  if (icons) gtk_window_set_icon_list(window, icons);
  g_list_free(icons);
}

}  // namespace dialogs
