// Every thread of the program gets an alternate signal stack, whoever starts
// it: libtorrent's network threads, GLib's and GIO's workers, a plain
// std::thread. Without one, a stack overflow on such a thread cannot run the
// crash handler and the process dies without a report. The program's own
// pthread_create stands in front of the C library's (the dynamic linker binds
// every library's calls to the program's definition first) and runs each new
// thread's start routine with a ThreadSignalStack around it. Linked into the
// programs themselves, never into a library.
#include <dlfcn.h>
#include <pthread.h>

#include <new>

#include "base/system/thread_signal_stack.h"

namespace {

using CreateFunction = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

struct ThreadStart {
  void* (*routine)(void*);
  void* argument;
};

void* RunWithSignalStack(void* data) {
  const ThreadStart start = *static_cast<ThreadStart*>(data);
  delete static_cast<ThreadStart*>(data);
  // Released when the routine returns, and by pthread_exit's unwinding.
  ThreadSignalStack signal_stack;
  return start.routine(start.argument);
}

CreateFunction LibraryCreate() {
  static const CreateFunction kNext =
      reinterpret_cast<CreateFunction>(::dlsym(RTLD_NEXT, "pthread_create"));
  return kNext;
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*routine)(void*), void* argument) {
  const CreateFunction create = LibraryCreate();
  auto* start = new (std::nothrow) ThreadStart{routine, argument};
  if (!start) return create(thread, attributes, routine, argument);
  const int failure = create(thread, attributes, RunWithSignalStack, start);
  if (failure != 0) delete start;
  return failure;
}
