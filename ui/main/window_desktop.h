// The main window as the desktop services see it: its caption, whether the
// player can see it, and how it comes back to the front.
#pragma once

#include <memory>
#include <string>

#include "base/desktop/desktop_services.h"

namespace toolkit {
class SkinWindow;
}

// Services for window, which must outlive them; launcherFileName names the
// game's desktop launcher.
std::unique_ptr<desktop::DesktopServices> MakeWindowDesktopServices(
    toolkit::SkinWindow& window, const std::string& launcherFileName);
