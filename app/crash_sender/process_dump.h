// The crashed process's own dump, where the platform has a format that carries
// every thread's stack for the receiver's debugger: a minidump on Windows. The
// POSIX report has its stacks unwound in report.txt instead and no dump.
#pragma once

#include <filesystem>

#include "app/crash_sender/sender_options.h"
#include "base/core/outcome.h"

// Whether this platform writes a dump into every report.
bool ProcessDumpsSupported();

// Writes the dump of crash.pid into file, with the crashed thread's exception
// read from crash.context inside that process. Fails with the system's reason.
Outcome WriteProcessDump(const CrashFacts& crash, const std::filesystem::path& file);
