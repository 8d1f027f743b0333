// What the folder functions ask of the operating system, one file per platform.
#pragma once

#include <string>

// The running executable's full path, UTF-8; empty when it cannot be read.
std::string ExecutablePath();

// Creates the folder at path (UTF-8) unless something is there already; a
// failure is left for the next step along the path to run into.
void MakeFolderIfMissing(const std::string& path);
