// The default browser on Windows: the shell's "open" verb on the address,
// shown maximised as the main window's owner asks for.
#include <windows.h>
// After windows.h: the shell needs its types.
#include <shellapi.h>

#include <string>

#include "base/core/text.h"
#include "base/core/win32_error.h"
#include "ui/web/browser_launcher.h"

Outcome LaunchDesktopBrowser(const std::string& address) {
  const std::wstring wide = Utf8ToWide(address);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // No process handle is wanted, and no error box: the caller logs the failure.
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"open";
  info.lpFile = wide.c_str();
  info.nShow = SW_SHOWMAXIMIZED;
  if (!ShellExecuteExW(&info)) return FromLastWin32Error("ShellExecuteExW");
  return Outcome::Ok();
}
