// Every thread of the program keeps a reserve of stack for the crash handler,
// whoever starts it: libtorrent's threads, the C++ library's, a plain
// std::thread. After a stack overflow the handler runs on what is left of the
// thread's own stack; without the reserve that is too little to start the
// sender, and the process would vanish without a report. The loader calls the
// program's TLS callbacks (the .CRT$XL* entries) for the main thread and for
// each new thread before its start routine runs. Linked into the programs
// themselves, never into a library.
#include <windows.h>

#include "base/system/thread_signal_stack.h"

namespace {

void NTAPI OnThreadEvent(PVOID, DWORD reason, PVOID) {
  if (reason != DLL_PROCESS_ATTACH && reason != DLL_THREAD_ATTACH) return;
  // The reserve lasts as long as the thread, whatever becomes of this object.
  const ThreadSignalStack reserve;
}

}  // namespace

// Between the run-time's own callbacks (.CRT$XLA to .CRT$XLZ bound the list).
// The run-time's TLS directory is named so that it is linked in for sure: the
// loader finds the callbacks only through it.
extern "C" {
// NOLINTNEXTLINE(readability-identifier-naming): the run-time's name.
extern const IMAGE_TLS_DIRECTORY _tls_used;
extern const PIMAGE_TLS_CALLBACK kThreadStartCallback;
[[gnu::section(".CRT$XLT"), gnu::used]] const PIMAGE_TLS_CALLBACK kThreadStartCallback =
    OnThreadEvent;
extern const IMAGE_TLS_DIRECTORY* const kTlsDirectory;
[[gnu::used]] const IMAGE_TLS_DIRECTORY* const kTlsDirectory = &_tls_used;
}
