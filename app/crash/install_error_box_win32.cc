#include <windows.h>

#include "app/crash/install_error_box.h"
#include "base/core/text.h"

bool ShowCrashGuardInstallError(const std::string& reason) {
  const std::wstring text = Utf8ToWide(reason);
  // No owner: the program has no window yet. On top, so it is not lost behind others.
  return ::MessageBoxW(nullptr, text.c_str(), L"crInstall error",
                       MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST) != 0;
}
