// The folder dialog's Win32 side, with the shell's dialog call as a parameter
// so a test can stand in for the player (Wine's dialog answers from its tree
// and ignores what the edit box holds).
#pragma once

#include <windows.h>
// shlobj.h after the declarations of windows.h.
#include <shlobj.h>

#include <optional>
#include <string>
#include <string_view>

#include "ui/toolkit/skin_window.h"

namespace folder {

using BrowseForFolderCall = PIDLIST_ABSOLUTE(WINAPI*)(LPBROWSEINFOW);

// ChooseFolder with browse in place of SHBrowseForFolderW.
std::optional<std::string> ChooseFolderWith(toolkit::SkinWindow* owner, std::string_view title,
                                            BrowseForFolderCall browse);

}  // namespace folder
