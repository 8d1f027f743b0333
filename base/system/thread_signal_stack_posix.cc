#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include "base/system/thread_signal_stack.h"

namespace {

// As much as the main thread's: the handler starts the sender and waits for it.
constexpr std::size_t kStackSize = std::size_t{64} * 1024;

}  // namespace

ThreadSignalStack::ThreadSignalStack() {
  stack_t current = {};
  if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) {
    // Set when the thread started; leaving it alone keeps it for the rest of
    // the thread's life.
    active_ = true;
    return;
  }
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  // One inaccessible page below, so that an overflow of the handler itself
  // faults instead of writing over whatever lies next to the stack.
  const std::size_t total = kStackSize + page;
  void* memory = ::mmap(nullptr, total, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (memory == MAP_FAILED) return;
  ::mprotect(memory, page, PROT_NONE);
  stack_t stack = {};
  stack.ss_sp = static_cast<char*>(memory) + page;
  stack.ss_size = kStackSize;
  if (::sigaltstack(&stack, nullptr) != 0) {
    ::munmap(memory, total);
    return;
  }
  active_ = true;
  memory_ = memory;
  size_ = total;
}

ThreadSignalStack::~ThreadSignalStack() {
  if (!memory_) return;
  stack_t off = {};
  off.ss_flags = SS_DISABLE;
  ::sigaltstack(&off, nullptr);
  ::munmap(memory_, size_);
}
