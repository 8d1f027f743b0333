// thistle's one sentence in a window, for a player who started it from the
// desktop and would never see standard error. thistle links no toolkit: the
// window is GTK's, loaded only where GTK is there and a display is open.
#pragma once

#include <string>

// Shows text with an OK button in a process of its own, which stays until the
// player closes it; thistle itself goes on (and ends). Without GTK or a
// display nothing is shown.
void ShowMessageWindow(const std::string& title, const std::string& text);
