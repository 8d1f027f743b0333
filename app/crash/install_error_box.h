// The message the user sees when the crash guard cannot be installed: a box with
// the reason, captioned "crInstall error", no owner window, only an OK button.
#pragma once

#include <string>

// Initialises GTK if needed and returns once the box has been closed. False when
// there is no display to show it on.
bool ShowCrashGuardInstallError(const std::string& reason);
