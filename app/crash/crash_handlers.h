// The handlers behind the crash guard, one set per platform. They run on the
// crashing thread with the process in an unknown state, so they only use
// async-signal-safe calls; installing and removing them is ordinary code.
#pragma once

#include "base/core/outcome.h"

class SenderCommand;

// The sender's file name beside the program: "crash-sender", "crash-sender.exe".
extern const char kSenderProgramName[];

// Takes over the fatal signals (SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT
// here), std::terminate and the new-handler. command must outlive the
// handlers. Fails with the system's reason when a handler cannot be set;
// nothing stays installed then.
Outcome InstallCrashHandlers(SenderCommand* command);
void RemoveCrashHandlers();
void SetCrashHandlersWindow(unsigned long window);
