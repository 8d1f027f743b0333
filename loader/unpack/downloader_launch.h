// How the loader hands the unpacked downloader to the system, one file per
// platform: the downloader's file name there, and the start a user's click
// would make (the shell's "open" verb on Windows).
#pragma once

#include <filesystem>

#include "base/core/outcome.h"

// The downloader's file name in the unpack folder.
const char* DownloaderFileName();

// Starts program detached, without arguments, with folder as its working
// folder, and does not wait for it. Fails when the system would not start it.
Outcome StartDownloader(const std::filesystem::path& program, const std::filesystem::path& folder);
