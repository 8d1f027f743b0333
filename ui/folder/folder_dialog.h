// The system folder dialog: a GTK folder chooser owned by a window.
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
std::optional<std::wstring> ChooseFolder(toolkit::SkinWindow* owner, std::wstring_view title,
                                         std::wstring_view start);

}  // namespace folder
