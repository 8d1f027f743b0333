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
    auto icon = ownerWindow
                    ? reinterpret_cast<HICON>(::SendMessageW(ownerWindow, WM_GETICON, which, 0))
                    : nullptr;
    if (!icon) icon = ProgramIcon(which);
    if (icon) ::SendMessageW(window, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
  }
}

}  // namespace dialogs
