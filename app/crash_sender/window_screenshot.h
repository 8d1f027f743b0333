// A picture of one window as JPEG, taken from outside the window's process.
#pragma once

#include <filesystem>

#include "base/core/outcome.h"

// Writes the visible content of window (as the window system names it: an X
// window id here) to file as JPEG of the given quality. Fails when there is no
// display, the window is gone or the file cannot be written.
Outcome SaveWindowAsJpeg(unsigned long window, int quality, const std::filesystem::path& file);
