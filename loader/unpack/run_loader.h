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
// Exit code when the package's files could not be written and no complete
// copy is in place (sysexits' "cannot create").
inline constexpr int kExitCannotUnpack = 73;

// Unpacks package into <local application data>/kestrane/downloader/vrel/ and
// starts the downloader when every file is there (also when a full disk
// refused their rewrite but the copy in place is complete: one sentence says
// so on problems). Removes first what killed unpacks left, unless another
// thistle is unpacking there. 0, kExitNoLocalFolder, kExitNoDesktopRuntime
// when one of runtime, or a library one of the unpacked programs needs, cannot
// be loaded, or kExitCannotUnpack when the files are not all there; with either
// of the last two one sentence goes to problems and to a message window (where
// GTK and a display are there), and nothing is started.
int RunLoader(std::span<const std::uint8_t> package, std::FILE* out = stdout,
              std::span<const DesktopLibrary> runtime = DesktopRuntime(),
              std::FILE* problems = stderr);
