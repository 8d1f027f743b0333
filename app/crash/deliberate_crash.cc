#include "app/crash/deliberate_crash.h"

#include <cstddef>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <thread>

#include "app/crash/name_this_thread.h"
#include "base/system/thread_signal_stack.h"

// Out of line and with plain names, so that a report must name them.
[[gnu::noinline]] void DeliberateCrashDereferenceNull() {
  volatile int* volatile nowhere = nullptr;
  *nowhere = 42;
}

[[gnu::noinline]] void DeliberateCrashThrowUncaught() {
  throw std::runtime_error("deliberate crash");
}

[[gnu::noinline]] void DeliberateCrashExhaustMemory() {
  volatile std::size_t too_much = std::size_t(1) << 62;
  void* volatile block = ::operator new(too_much);
  (void)block;
}

[[gnu::noinline]] void DeliberateCrashAbort() {
  std::abort();
}

// Far deeper than any stack allows; volatile so the recursion is not folded away.
volatile int g_recursion_limit = 1 << 30;

[[gnu::noinline]] int DeliberateCrashRecurse(int depth) {
  volatile char frame[512];
  frame[depth % sizeof(frame)] = static_cast<char>(depth);
  if (depth >= g_recursion_limit) return frame[0];
  return DeliberateCrashRecurse(depth + 1) + frame[0];
}

bool IsDeliberateCrashKind(std::string_view kind) {
  return kind == "segv" || kind == "throw" || kind == "oom" || kind == "abort" ||
         kind == "overflow" || kind == "thread" || kind == "thread-overflow" ||
         kind == "plain-thread-overflow";
}

void CrashDeliberately(std::string_view kind) {
  if (kind == "segv") DeliberateCrashDereferenceNull();
  if (kind == "throw") DeliberateCrashThrowUncaught();
  if (kind == "oom") DeliberateCrashExhaustMemory();
  if (kind == "abort") DeliberateCrashAbort();
  if (kind == "overflow") DeliberateCrashRecurse(0);
  if (kind == "thread") {
    // Set up as every thread of the program is.
    std::thread worker([] {
      ThreadSignalStack reserve;
      NameThisThread("victim-worker");
      DeliberateCrashDereferenceNull();
    });
    worker.join();
  }
  if (kind == "thread-overflow") {
    std::thread worker([] {
      ThreadSignalStack reserve;
      NameThisThread("victim-worker");
      DeliberateCrashRecurse(0);
    });
    worker.join();
  }
  if (kind == "plain-thread-overflow") {
    // As a library starts its threads: nothing of ours runs on it first.
    std::thread worker([] {
      NameThisThread("plain-worker");
      DeliberateCrashRecurse(0);
    });
    worker.join();
  }
}
