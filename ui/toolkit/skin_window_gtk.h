// The GTK side of a skinned window, for code that works with GTK itself:
// window icons and hints, file choosers, native widgets such as the web view.
#pragma once

#include <gtk/gtk.h>

#include "ui/toolkit/skin_window.h"

namespace toolkit {

// The window's GTK window; null before Create and once the window is gone.
GtkWindow* GtkHandle(const SkinWindow& window);
// Places widget over anchor's rectangle and keeps it there (and shown only
// while anchor is shown) until the anchor leaves the window. The window
// holds a reference until then.
void AddNativeChild(SkinWindow& window, Control& anchor, GtkWidget* widget);
void RemoveNativeChild(SkinWindow& window, GtkWidget* widget);

}  // namespace toolkit
