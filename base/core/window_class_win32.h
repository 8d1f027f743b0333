// The program's own window classes (hidden helper windows, child frames):
// registered with the program's instance; registering one again is harmless.
#pragma once

#include <windows.h>

// False only when Windows refuses the class; one that is already registered
// counts as done.
bool RegisterProgramWindowClass(const wchar_t* name, WNDPROC procedure, HCURSOR cursor = nullptr);

// A window of the program's class name (registered here with procedure) that
// is never shown, for the messages Windows sends to windows. Only a top-level
// one hears the broadcasts (the session's end, the shell's restart); a
// message-only one suits timers and private messages. Null when Windows
// refuses.
enum class HiddenWindowKind { kTopLevel, kMessageOnly };
HWND CreateHiddenWindow(const wchar_t* className, WNDPROC procedure, HiddenWindowKind kind);
