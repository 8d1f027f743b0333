#include <windows.h>

#include <string>

#include "app/crash/name_this_thread.h"
#include "base/core/text.h"

// SetThreadDescription is looked up: the headers this is built with do not
// declare it.
void NameThisThread(const char* name) {
  using Describe = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  const auto describe = reinterpret_cast<Describe>(
      reinterpret_cast<void*>(::GetProcAddress(kernel, "SetThreadDescription")));
  if (describe == nullptr) return;
  const std::wstring wide = Utf8ToWide(name);
  describe(::GetCurrentThread(), wide.c_str());
}
