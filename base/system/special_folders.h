// Per-user folders as the desktop knows them.
#pragma once

#include <filesystem>
#include <optional>

// $XDG_DATA_HOME, else $HOME/.local/share; nothing when neither is set.
std::optional<std::filesystem::path> LocalAppDataFolder();

// The XDG desktop folder (XDG_DESKTOP_DIR in $XDG_CONFIG_HOME/user-dirs.dirs),
// else $HOME/Desktop; nothing when $HOME is not set.
std::optional<std::filesystem::path> DesktopFolder();
