/*
 * Runs GTK's folder chooser modally over a skinned owner window and returns the chosen path. While
 * gtk_dialog_run spins its own loop, the owner is disabled through the toolkit. Afterwards it is
 * re-enabled and raised, but only if it was enabled before and still exists. The map handler sizes
 * the chooser and centres it over the owner.
 */
#include <gtk/gtk.h>

#include <filesystem>

#include "base/system/special_folders.h"
#include "ui/folder/folder_dialog.h"
#include "ui/folder/folder_rules.h"
#include "ui/texts/bramble_texts.h"
#include "ui/toolkit/skin_window_gtk.h"

namespace folder {
namespace {

// The chooser sizes itself when it is mapped, and with no window manager to
// place it, it would sit in the screen's corner: give it a size and put it
// over the middle of its owner once it is up.
void PlaceOverOwner(GtkWidget* dialog, gpointer ownerWindow) {
  constexpr int kWidth = 640, kHeight = 420;
  gtk_window_resize(GTK_WINDOW(dialog), kWidth, kHeight);
  auto* owner = static_cast<toolkit::SkinWindow*>(ownerWindow);
  if (!owner || !owner->IsWindow()) return;
  const toolkit::Rect area = owner->WindowRect();
  // Worked: an owner at left 100 with width 800 places the 640-wide chooser at 100 + (800 - 640) /
  // 2 = 180.
  gtk_window_move(GTK_WINDOW(dialog), area.left + (area.Width() - kWidth) / 2,
                  area.top + (area.Height() - kHeight) / 2);
}

}  // namespace

std::optional<std::string> ChooseFolder(toolkit::SkinWindow* owner, std::string_view title,
                                        std::string_view start) {
  GtkWindow* parent = owner ? toolkit::GtkHandle(*owner) : nullptr;
  const std::string titleText(title);
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      titleText.c_str(), parent, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, texts::kCancelButton,
      GTK_RESPONSE_CANCEL, texts::kOkButton, GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  // Local-only asks the chooser for choices that have a file name; a null name still yields an
  // empty text below.
  gtk_file_chooser_set_local_only(chooser, TRUE);
  gtk_file_chooser_set_create_folders(chooser, TRUE);
  const std::filesystem::path startFolder =
      DialogStartFolder(start, DesktopFolder(), std::filesystem::path(g_get_home_dir()));
  gtk_file_chooser_set_current_folder(chooser, startFolder.c_str());
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_position(GTK_WINDOW(dialog),
                          parent ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
  // The owner is passed only when it has a GTK window; without one, PlaceOverOwner only resizes.
  g_signal_connect(dialog, "map", G_CALLBACK(PlaceOverOwner), parent ? owner : nullptr);

  const bool ownerWasEnabled = owner && owner->IsWindowEnabled();
  if (ownerWasEnabled) owner->EnableWindow(false);
  const int response = gtk_dialog_run(GTK_DIALOG(dialog));
  std::optional<std::string> chosen;
  if (response == GTK_RESPONSE_ACCEPT) {
    gchar* file = gtk_file_chooser_get_filename(chooser);
    chosen = file ? std::string(file) : std::string();
    g_free(file);
  }
  gtk_widget_destroy(dialog);
  // The owner may have been destroyed while the dialog ran, so IsWindow is checked before touching
  // it.
  if (ownerWasEnabled && owner->IsWindow()) {
    owner->EnableWindow(true);
    if (GtkWindow* window = toolkit::GtkHandle(*owner)) gtk_window_present(window);
  }
  return chosen;
}

}  // namespace folder
