// The nested message loop of modal dialogs (internal to the toolkit).
#pragma once

#include "ui/toolkit/window_handle.h"

namespace toolkit {

// Dispatches the window thread's messages until the window is gone. A quit
// message ends it too and is posted again for the loop outside, so a quit
// request ends every modal loop and then the main loop.
void RunModalLoop(const WindowHandle& window);

}  // namespace toolkit
