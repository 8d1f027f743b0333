#include <windows.h>

#include <array>
#include <cstdint>

#include "base/core/text.h"
#include "base/log/log_file.h"
#include "ui/main/window_desktop.h"
#include "ui/toolkit/skin_window_win32.h"

namespace {

std::string CaptionOf(const toolkit::SkinWindow& window) {
  HWND hwnd = toolkit::NativeHandle(window);
  std::array<wchar_t, MAX_PATH> title{};
  if (hwnd) ::GetWindowTextW(hwnd, title.data(), static_cast<int>(title.size()));
  return WideToUtf8(title.data());
}

desktop::WindowPresence PresenceOf(const toolkit::SkinWindow& window) {
  desktop::WindowPresence presence;
  HWND hwnd = toolkit::NativeHandle(window);
  if (!hwnd) return presence;
  presence.iconified = ::IsIconic(hwnd) != FALSE;
  presence.active = ::GetForegroundWindow() == hwnd;
  return presence;
}

void Raise(const toolkit::SkinWindow& window) {
  HWND hwnd = toolkit::NativeHandle(window);
  if (!hwnd) return;
  if (::IsIconic(hwnd)) ::ShowWindow(hwnd, SW_RESTORE);
  ::SetForegroundWindow(hwnd);
}

}  // namespace

std::unique_ptr<desktop::DesktopServices> MakeWindowDesktopServices(
    toolkit::SkinWindow& window, const std::string& launcherFileName) {
  desktop::WindowHooks hooks;
  hooks.caption = [&window] { return CaptionOf(window); };
  hooks.presence = [&window] { return PresenceOf(window); };
  hooks.raise = [&window] { Raise(window); };
  hooks.log = [](const std::string& line) { CLogFile::Instance().Write("%s\r\n", line.c_str()); };
  // The task bar shows the progress on the window's own button.
  hooks.nativeWindow = [&window] {
    return reinterpret_cast<std::uintptr_t>(toolkit::NativeHandle(window));
  };
  return std::make_unique<desktop::DesktopServices>(launcherFileName, std::move(hooks));
}
