// A picture of one X window as JPEG, taken from outside the window's process.
#pragma once

#include <filesystem>
#include <string>

// Writes the visible content of window (an X window id) to file as JPEG of the
// given quality. False with error set when there is no X display, the window is
// gone or the file cannot be written.
bool SaveWindowAsJpeg(unsigned long window, int quality, const std::filesystem::path& file,
                      std::string* error);
