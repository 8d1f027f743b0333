// The program's icon on Win32: icon resource 108 of the running program, or,
// in a program built without it (the tests), the icon image of the skin.
#pragma once

#include <windows.h>

namespace dialogs {

// The resource that bramble.exe carries its icon under.
inline constexpr int kProgramIconResource = 108;

// The icon in the size the system uses for ICON_BIG or ICON_SMALL; null when
// there is none. Made once and kept for the life of the process, so windows
// may hold it without releasing it.
HICON ProgramIcon(WPARAM which);

}  // namespace dialogs
