// The Win32 side of a skinned window, for code that works with Win32 itself:
// window icons, the folder dialog, native windows such as the web view's.
#pragma once

#include <windows.h>

#include "ui/toolkit/skin_window.h"

namespace toolkit {

// The window's top-level window; null before Create and once the window is gone.
HWND NativeHandle(const SkinWindow& window);
// Keeps child over anchor's rectangle (and shown only while anchor is shown)
// until the anchor leaves the window. A window drawn with UpdateLayeredWindow
// shows none of its child windows, so child lives in a borderless popup owned
// by the window that follows it; child becomes that popup's child and is
// destroyed with it.
void AddNativeChild(SkinWindow& window, Control& anchor, HWND child);
// Destroys child and the popup holding it.
void RemoveNativeChild(SkinWindow& window, HWND child);
// A GDI font for a native child, as the layouts' fonts are drawn: the face or
// its Chinese fallback, scaled to the screen. The caller deletes it.
HFONT CreateLayoutFontHandle(const LayoutFont& font);

}  // namespace toolkit
