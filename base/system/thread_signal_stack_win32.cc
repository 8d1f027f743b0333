// Windows has no signal stacks: an exception is handled on the faulting thread's
// own stack. After a stack overflow, only the part the thread keeps in reserve
// is left for the handler; SetThreadStackGuarantee makes that part as large as
// the other platforms' signal stack, for as long as the thread runs.
#include <windows.h>

#include "base/system/thread_signal_stack.h"

namespace {

// As much as the other platforms give their handler: it starts the sender and
// waits for it.
constexpr ULONG kGuarantee = 64 * 1024;

}  // namespace

ThreadSignalStack::ThreadSignalStack() {
  ULONG size = kGuarantee;
  if (!::SetThreadStackGuarantee(&size)) return;
  active_ = true;
}

// The guarantee cannot be made smaller again; it ends with the thread.
ThreadSignalStack::~ThreadSignalStack() {}
