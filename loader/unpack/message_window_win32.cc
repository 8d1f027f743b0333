#include <windows.h>

#include "base/core/text.h"
#include "loader/unpack/message_window.h"

// Every Windows desktop can show a message box; thistle waits for the player's
// answer, since nothing else of it is left to do.
void ShowMessageWindow(const std::string& title, const std::string& text) {
  ::MessageBoxW(nullptr, Utf8ToWide(text).c_str(), Utf8ToWide(title).c_str(),
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}
