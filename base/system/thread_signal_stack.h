// The crash handlers run on an alternate signal stack, or a stack overflow
// would leave them no stack at all. That stack belongs to one thread: the
// guard sets the main thread's, and every other thread takes one of these
// first thing, for as long as it runs. In bramble that happens for every
// thread whoever starts it (app/crash/thread_start_posix.cc); a thread of the
// program's own may still take one explicitly, which then changes nothing.
#pragma once

#include <cstddef>

class ThreadSignalStack {
 public:
  ThreadSignalStack();
  ~ThreadSignalStack();
  ThreadSignalStack(const ThreadSignalStack&) = delete;
  ThreadSignalStack& operator=(const ThreadSignalStack&) = delete;

  // False when the thread has no alternate stack (none could be set).
  bool Active() const { return active_; }

 private:
  bool active_ = false;
  void* memory_ = nullptr;  // ours to release; none when the thread had one already
  std::size_t size_ = 0;
};
