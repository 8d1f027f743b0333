#include <windows.h>

#include "ui/dialogs/dialog_icon.h"
#include "ui/dialogs/program_icon_win32.h"
#include "ui/toolkit/skin_window_win32.h"

namespace dialogs {

void UseOwnerIcon(toolkit::SkinWindow& dialog) {
  HWND window = toolkit::NativeHandle(dialog);
  if (!window) return;
  toolkit::SkinWindow* owner = dialog.Owner();
  HWND ownerWindow = owner ? toolkit::NativeHandle(*owner) : nullptr;
  for (const WPARAM which : {static_cast<WPARAM>(ICON_BIG), static_cast<WPARAM>(ICON_SMALL)}) {
    // The owner's own icon where it has one; otherwise the program's, which
    // is what the owner shows as well.
    HICON icon = nullptr;
    if (ownerWindow) {
      // WM_GETICON answers with the icon's handle.
      // NOLINTNEXTLINE(performance-no-int-to-ptr)
      icon = reinterpret_cast<HICON>(::SendMessageW(ownerWindow, WM_GETICON, which, 0));
    }
    if (!icon) icon = ProgramIcon(which);
    if (icon) ::SendMessageW(window, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
  }
}

}  // namespace dialogs
