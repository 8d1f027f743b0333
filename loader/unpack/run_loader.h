// The loader's whole run: find the unpack folder, unpack, check, start.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

#include "loader/unpack/desktop_runtime.h"

// Exit code when the per-user data folder cannot be found (seen as 253).
inline constexpr int kExitNoLocalFolder = -3;
// Exit code when the desktop runtime, or a library a shipped program needs,
// cannot be loaded (sysexits' "unavailable").
inline constexpr int kExitNoDesktopRuntime = 69;

// Unpacks package into <local application data>/kestrane/downloader/vrel/ and
// starts the downloader when every file is there. 0, kExitNoLocalFolder, or
// kExitNoDesktopRuntime when one of runtime, or a library one of the unpacked
// programs needs, cannot be loaded: then one sentence naming it goes to
// problems and to a message window (where GTK and a display are there), and
// nothing is started.
int RunLoader(std::span<const std::uint8_t> package, std::FILE* out = stdout,
              std::span<const DesktopLibrary> runtime = DesktopRuntime(),
              std::FILE* problems = stderr);
