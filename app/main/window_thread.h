// What the window thread takes from the platform before the first window and
// gives back after the last: the main window's title and the system services
// the window thread must join (on Windows the COM apartment the folder dialog,
// the shortcut and the web view need).
#pragma once

#include <string>

// The main window's title: on Windows the program's string resource 103.
std::string DownloaderWindowTitle();

// False when the window thread cannot join them: the program then ends quietly.
bool EnterWindowThreadServices();
void LeaveWindowThreadServices();
