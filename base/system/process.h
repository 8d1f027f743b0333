// Starting programs and opening files the way the desktop does.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/core/outcome.h"

// A process or thread as the system numbers it (pid_t here, a DWORD on Win32).
using ProcessId = std::int64_t;

// Starts program with the given arguments in workingFolder, detached: in a new
// session, not a child we wait for, standard streams on /dev/null. Succeeds once
// the program has been executed; a missing or non-executable program, or a
// working folder that cannot be entered, fails with the reason and its errno.
Outcome StartDetached(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments,
                      const std::filesystem::path& workingFolder);

// Hands a file or address to the desktop's default handler (xdg-open), detached.
// The target is passed as one argument, never through a shell.
Outcome OpenWithDefaultHandler(const std::string& target);

// True when path names a regular file that this user may execute.
bool IsExecutableFile(const std::filesystem::path& path);
