// Marks a desktop launcher file as trusted, so that file managers and desktop
// icons start it on the first double-click instead of asking first. Only
// desktops that keep file metadata (GVfs) know the mark; elsewhere this fails
// and the launcher works as before. The mark goes through the desktop's
// metadata service on the session bus, which may stop answering: no caller is
// ever held longer than the wait below, and the window's thread not at all.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>

#include "base/core/outcome.h"

namespace desktop {

// The metadata service answers in milliseconds when it is there at all.
inline constexpr std::chrono::milliseconds kTrustedMarkWait{3000};

// Sets the file's "metadata::trusted" to "true". Fails with the reason when the
// desktop keeps no such metadata, the file is missing, or nothing answered
// within wait.
Outcome MarkLauncherTrusted(const std::filesystem::path& launcher,
                            std::chrono::milliseconds wait = kTrustedMarkWait);

// The same, returning at once: done gets the outcome on another thread, within
// kTrustedMarkWait.
void MarkLauncherTrustedLater(const std::filesystem::path& launcher,
                              std::function<void(const Outcome&)> done);

// Waits up to wait for the marks still under way; true when none is left.
// For the end of the program, so that a mark just started is not cut off.
bool WaitForTrustedMarks(std::chrono::milliseconds wait);

}  // namespace desktop
