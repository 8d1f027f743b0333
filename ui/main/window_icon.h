// The program's icon on the main window: on Windows icon resource 108 of the
// program (the skin's icon image where the program has none), elsewhere the
// skin's icon image, which also becomes the default of every other window of
// the process (dialogs, message boxes).
#pragma once

namespace toolkit {
class SkinWindow;
}

// False when there is no icon to set; the system's default stays then.
bool SetProgramIcon(toolkit::SkinWindow& window);
