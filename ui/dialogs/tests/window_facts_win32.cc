/*
 * Reads a Win32 window's title, class name and icons into WindowFacts. GiveIcon sets the system's
 * stock application icon as both the big and the small icon.
 */
#include <windows.h>

#include <array>

#include "base/core/text.h"
#include "ui/dialogs/tests/window_facts.h"
#include "ui/toolkit/skin_window_win32.h"

namespace dialogs_test {

WindowFacts FactsOf(toolkit::SkinWindow& window) {
  HWND hwnd = toolkit::NativeHandle(window);
  WindowFacts facts;
  if (!hwnd) return facts;
  std::array<wchar_t, 256> text{};
  ::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
  facts.title = WideToUtf8(text.data());
  // Clearing the buffer keeps the class name from ending in leftover title characters if the call
  // writes nothing.
  text.fill(L'\0');
  ::GetClassNameW(hwnd, text.data(), static_cast<int>(text.size()));
  facts.windowClass = WideToUtf8(text.data());
  // An icon counts only when both the big and the small icon are set, which is what GiveIcon
  // provides.
  facts.hasIcon = ::SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0) != 0 &&
                  ::SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0) != 0;
  return facts;
}

void GiveIcon(toolkit::SkinWindow& window) {
  HICON icon = ::LoadIconW(nullptr, IDI_APPLICATION);
  HWND hwnd = toolkit::NativeHandle(window);
  ::SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  ::SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

}  // namespace dialogs_test
