// What the window system tells the desktop services about the main window; one
// file per platform (window_desktop_gtk.cc, window_desktop_win32.cc).
#pragma once

#include <string>

#include "base/desktop/desktop_services.h"

namespace toolkit {
class SkinWindow;
}

namespace window_desktop {

// The title the player sees (on GTK the program's name when it has none).
std::string CaptionOf(toolkit::SkinWindow& window);
desktop::WindowPresence PresenceOf(toolkit::SkinWindow& window);
// Back from the task bar and to the front.
void Raise(toolkit::SkinWindow& window);
// The window for a task bar that shows progress on its button; none where the
// desktop shows it elsewhere.
desktop::NativeWindowSource NativeWindowOf(toolkit::SkinWindow& window);

}  // namespace window_desktop
