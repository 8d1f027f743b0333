// What thistle says to the player. It has no window: the one sentence goes to
// standard error, where the desktop's launcher or a terminal shows it. The
// progress lines on standard output are for whoever reads the log, not texts.
#pragma once

namespace thistle_texts {

// The desktop runtime's name as players know it, then its Debian package.
inline constexpr char kMissingDesktopRuntimeFormat[] =
    "The game downloader cannot start: this computer lacks %s (Debian package %s), which it "
    "needs.\n";

}  // namespace thistle_texts
