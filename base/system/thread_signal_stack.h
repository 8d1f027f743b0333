// The crash handlers run on an alternate signal stack, or a stack overflow
// would leave them no stack at all. That stack belongs to one thread: the
// guard sets the main thread's, and every other thread the program starts
// takes one of these first thing, for as long as it runs.
#pragma once

#include <cstddef>

class ThreadSignalStack {
 public:
  ThreadSignalStack();
  ~ThreadSignalStack();
  ThreadSignalStack(const ThreadSignalStack&) = delete;
  ThreadSignalStack& operator=(const ThreadSignalStack&) = delete;

  // False when the stack could not be set (the thread then runs without one).
  bool Active() const { return memory_ != nullptr; }

 private:
  void* memory_ = nullptr;
  std::size_t size_ = 0;
};
