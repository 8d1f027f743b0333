// The system folder dialog, owned by a window.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/toolkit/skin_window.h"

namespace folder {

// Shows a modal folder chooser over owner (which is disabled meanwhile),
// starting in the nearest existing folder of start (the desktop folder when
// there is none). The chosen folder, an empty text for a choice that has no
// local path, or nothing when cancelled.
std::optional<std::string> ChooseFolder(toolkit::SkinWindow* owner, std::string_view title,
                                        std::string_view start);

}  // namespace folder
