// Stand-in until base_system has its Win32 thread signal stack. Windows
// reports a crash through structured exceptions on the thread's own stack;
// what a stack overflow needs is room kept back at its end, which
// SetThreadStackGuarantee reserves for as long as the thread runs. The
// engine's CMake list drops this file once base/system/thread_signal_stack_win32.cc
// exists.
#include <windows.h>

#include "base/system/thread_signal_stack.h"

namespace {

constexpr ULONG kGuarantee = 64 * 1024;

}  // namespace

ThreadSignalStack::ThreadSignalStack() {
  ULONG size = kGuarantee;
  if (::SetThreadStackGuarantee(&size)) size_ = kGuarantee;
}

// The guarantee cannot be handed back; it ends with the thread.
ThreadSignalStack::~ThreadSignalStack() {
  size_ = 0;
}
