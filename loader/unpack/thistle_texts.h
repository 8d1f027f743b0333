// What thistle says to the player: one sentence, on standard error (a terminal,
// the desktop's log) and in a message window where GTK is there. The progress
// lines on standard output are for whoever reads the log, not texts.
#pragma once

namespace thistle_texts {

// The desktop runtime's name as players know it, then its Debian package.
inline constexpr char kMissingDesktopRuntimeFormat[] =
    "The game downloader cannot start: this computer lacks %s (Debian package %s), which it "
    "needs.\n";

// A library a shipped program cannot load, then that program.
inline constexpr char kUnresolvedLibraryFormat[] =
    "The game downloader cannot start: this computer lacks a working %s, which %s needs.\n";

// The message window's title.
inline constexpr char kMessageTitle[] = "Game downloader";
}  // namespace thistle_texts
