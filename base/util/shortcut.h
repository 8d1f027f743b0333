// The desktop shortcut that starts the game: a shell link on Windows; on Linux
// a freedesktop launcher file (.desktop) standing in for it.
#pragma once

#include <filesystem>

// The file written for link: on Linux link with its extension replaced by
// ".desktop" ("start.lnk" becomes "start.desktop"); on Windows link itself.
std::filesystem::path DesktopEntryPath(const std::filesystem::path& link);

// Writes a launcher that starts target without arguments in workingFolder,
// with description as its comment and iconFile as its icon; its name is the
// link's stem. The file is made executable and replaces an existing one
// atomically, then marked trusted where the desktop keeps such a mark (in the
// background, without waiting; a failure there is logged and does not count). description is UTF-8.
// False when it cannot be written (for example when the link's folder is missing) or the link names
// no file.
bool CreateShortcut(const std::filesystem::path& target, const std::filesystem::path& workingFolder,
                    std::string_view description, const std::filesystem::path& iconFile,
                    const std::filesystem::path& link);
