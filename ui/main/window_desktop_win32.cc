#include <windows.h>

#include <array>
#include <cstdint>

#include "base/core/text.h"
#include "ui/main/window_desktop_platform.h"
#include "ui/toolkit/skin_window_win32.h"

namespace window_desktop {

std::string CaptionOf(toolkit::SkinWindow& window) {
  HWND hwnd = toolkit::NativeHandle(window);
  std::array<wchar_t, MAX_PATH> title{};
  if (hwnd) ::GetWindowTextW(hwnd, title.data(), static_cast<int>(title.size()));
  return WideToUtf8(title.data());
}

desktop::WindowPresence PresenceOf(toolkit::SkinWindow& window) {
  desktop::WindowPresence presence;
  HWND hwnd = toolkit::NativeHandle(window);
  if (!hwnd) return presence;
  presence.iconified = ::IsIconic(hwnd) != FALSE;
  presence.active = ::GetForegroundWindow() == hwnd;
  return presence;
}

void Raise(toolkit::SkinWindow& window) {
  HWND hwnd = toolkit::NativeHandle(window);
  if (!hwnd) return;
  if (::IsIconic(hwnd)) ::ShowWindow(hwnd, SW_RESTORE);
  ::SetForegroundWindow(hwnd);
}

// The task bar shows the progress on the window's own button.
desktop::NativeWindowSource NativeWindowOf(toolkit::SkinWindow& window) {
  return [&window] { return reinterpret_cast<std::uintptr_t>(toolkit::NativeHandle(window)); };
}

}  // namespace window_desktop
