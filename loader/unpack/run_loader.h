// The loader's whole run: find the unpack folder, unpack, check, start.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

// Exit code when the per-user data folder cannot be found (seen as 253).
inline constexpr int kExitNoLocalFolder = -3;

// Unpacks package into <local application data>/kestrane/downloader/vrel/ and
// starts the downloader when every file is there. 0, or kExitNoLocalFolder.
int RunLoader(std::span<const std::uint8_t> package, std::FILE* out = stdout);
