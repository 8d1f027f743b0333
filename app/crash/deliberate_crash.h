// Crashing on purpose, to test the crash reporter end to end. For test builds
// only: link the target crash_trigger into a program only when it is built for
// tests, never into what ships.
#pragma once

#include <string_view>

// "segv" (null write), "throw" (uncaught std::runtime_error), "oom" (operator new
// failing), "abort" (std::abort), "overflow" (endless recursion), "thread" (null write on a worker
// thread named "victim-worker"), "thread-overflow" (endless recursion on that
// worker thread), "plain-thread-overflow" (endless recursion on a thread named
// "plain-worker" that sets up nothing of its own, like a library's).
bool IsDeliberateCrashKind(std::string_view kind);

// Crashes the way kind says; returns only for an unknown kind.
void CrashDeliberately(std::string_view kind);
