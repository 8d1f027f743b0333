// What thistle says to the player: one sentence, on standard error (a terminal,
// the desktop's log) and in a message window where GTK is there. The progress
// lines on standard output are for whoever reads the log, not texts.
#pragma once

namespace thistle_texts {

// The desktop runtime's name as players know it, then its Debian package.
inline constexpr char kMissingDesktopRuntimeFormat[] =
    "The game downloader cannot start: this computer lacks %s (Debian package %s), which it "
    "needs.\n";

// The package's files could not all be written and no complete copy of them
// is in place; the unpack folder follows. With lack of room the first, else
// the second.
inline constexpr char kNoRoomToUnpackFormat[] =
    "The game downloader cannot start: there is not enough free space in %s for its files. "
    "Free some space and run this program again.\n";
inline constexpr char kCannotUnpackFormat[] =
    "The game downloader cannot start: its files could not be written to %s. "
    "Check that this folder can be written to and run this program again.\n";

// A full disk refused the rewrite of the package's files, but the copy in place
// is complete and right: it is started; the unpack folder follows.
inline constexpr char kStartingKeptCopyFormat[] =
    "There is not enough free space in %s to refresh the game downloader's files; "
    "the complete copy already there is started.\n";
// The same when the rewrite failed for another reason.
inline constexpr char kStartingKeptCopyAnywayFormat[] =
    "The game downloader's files in %s could not be refreshed; the complete copy already there "
    "is started.\n";

// A library a shipped program cannot load, then that program.
inline constexpr char kUnresolvedLibraryFormat[] =
    "The game downloader cannot start: this computer lacks a working %s, which %s needs.\n";

// The message window's title.
inline constexpr char kMessageTitle[] = "Game downloader";
}  // namespace thistle_texts
