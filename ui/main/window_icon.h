// The program's icon, drawn in the skin, on the main window and as the
// default for every other window of the process (dialogs, message boxes).
#pragma once

namespace toolkit {
class SkinWindow;
}

// False when the skin holds no icon; the window manager's default stays then.
bool SetProgramIcon(toolkit::SkinWindow& window);
