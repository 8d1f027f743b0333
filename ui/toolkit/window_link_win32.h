// The Win32 side of WindowHandle (internal to the toolkit): tasks travel as
// kTaskMessage to the window, each carrying its heap closure.
#pragma once

#include <windows.h>

#include "ui/toolkit/window_handle.h"

namespace toolkit::detail {

// The window tasks are posted to, set once it exists.
void BindWindowLink(WindowLink& link, HWND window);
// Runs (unless the window went meanwhile) and frees the task of a kTaskMessage.
void RunPostedTask(LPARAM task);
// Frees the tasks still queued for a window being destroyed, without running
// them; the link must be dead already, so no new ones arrive.
void DropPostedTasks(HWND window);

}  // namespace toolkit::detail
