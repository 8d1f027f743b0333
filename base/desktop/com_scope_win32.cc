#include "base/desktop/com_scope_win32.h"

#include <objbase.h>
#include <windows.h>

namespace desktop {

ComScope::ComScope() {
  const HRESULT result = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // S_FALSE (already in this apartment) counts too and is balanced the same way.
  owned_ = SUCCEEDED(result);
  // A thread in the multithreaded apartment can use COM as it is.
  ready_ = owned_ || result == RPC_E_CHANGED_MODE;
}

ComScope::~ComScope() {
  if (owned_) ::CoUninitialize();
}

}  // namespace desktop
