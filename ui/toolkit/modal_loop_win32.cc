#include "ui/toolkit/modal_loop_win32.h"

#include <windows.h>

namespace toolkit {

void RunModalLoop(const WindowHandle& window) {
  MSG message;
  while (window.IsAlive()) {
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace toolkit
