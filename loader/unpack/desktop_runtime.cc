#include "desktop_runtime.h"

#include <dlfcn.h>

const DesktopLibrary* FirstMissingLibrary(std::span<const DesktopLibrary> libraries) {
  for (const DesktopLibrary& library : libraries) {
    // Lazy and local: only whether it loads matters, nothing of it is called.
    // It stays loaded: GLib-based libraries leave handlers behind that crash
    // the process at exit once their code is unmapped.
    if (::dlopen(library.soname, RTLD_LAZY | RTLD_LOCAL) == nullptr) return &library;
  }
  return nullptr;
}
