// The desktop shortcut that starts the game. On this desktop it is a
// freedesktop launcher file (.desktop) standing in for a shell link.
#pragma once

#include <filesystem>

// The file written for link: here link with its extension replaced by
// ".desktop" ("start.lnk" becomes "start.desktop").
std::filesystem::path DesktopEntryPath(const std::filesystem::path& link);

// Writes a launcher that starts target without arguments in workingFolder,
// with description as its comment and iconFile as its icon; its name is the
// link's stem. The file is made executable and replaces an existing one
// atomically, then marked trusted where the desktop keeps such a mark (a
// failure there is logged and does not count). False when it cannot be written (for example when
// the link's folder is missing) or an argument is null.
bool CreateShortcut(const wchar_t* target, const wchar_t* workingFolder, const wchar_t* description,
                    const wchar_t* iconFile, const wchar_t* link);
