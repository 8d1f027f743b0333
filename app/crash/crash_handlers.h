// The handlers behind the crash guard. They run on the crashing thread with the
// process in an unknown state, so they only use async-signal-safe calls.
#pragma once

class SenderCommand;

// Takes over SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT, std::terminate and the
// new-handler. command must outlive the handlers. False (errno set) when a
// signal handler cannot be set; nothing stays installed then.
bool InstallCrashHandlers(SenderCommand* command);
void RemoveCrashHandlers();
void SetCrashHandlersWindow(unsigned long window);
