#include <windows.h>

#include "ui/dialogs/program_icon_win32.h"
#include "ui/main/window_icon.h"
#include "ui/toolkit/skin_window_win32.h"

bool SetProgramIcon(toolkit::SkinWindow& window) {
  HWND hwnd = toolkit::NativeHandle(window);
  HICON big = dialogs::ProgramIcon(ICON_BIG);
  HICON small = dialogs::ProgramIcon(ICON_SMALL);
  if (!hwnd || !big || !small) return false;
  // The task bar and Alt+Tab take the large one, the caption the small one.
  ::SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  ::SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  return true;
}
