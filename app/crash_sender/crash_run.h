// The sender's run right after a crash: collect the report while the crashed
// process waits, store it, and hand the question to a detached offer run so the
// crashed process can end at once.
#pragma once

#include <filesystem>

#include "app/crash_sender/sender_options.h"
#include "base/core/outcome.h"

// Writes the report for options.crash into options.reports; returns its folder,
// or why it could not be written.
Result<std::filesystem::path> CollectReport(const SenderOptions& options);

// CollectReport, then the detached offer run. Exit code of the sender.
int RunCrash(const SenderOptions& options, const std::filesystem::path& sender_program);
