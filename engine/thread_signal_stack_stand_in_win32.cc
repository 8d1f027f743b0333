// Stand-in until base_system has its Win32 thread signal stack: Windows
// reports a crash through structured exceptions, which need no stack set aside
// per thread, so the resume writer's thread takes none. The engine's CMake
// list drops this file once base/system/thread_signal_stack_win32.cc exists.
#include "base/system/thread_signal_stack.h"

ThreadSignalStack::ThreadSignalStack() = default;
ThreadSignalStack::~ThreadSignalStack() = default;
