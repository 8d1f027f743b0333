// The nested loops that modal dialogs and message boxes run, so that a quit
// request can end them all (internal to the toolkit).
#pragma once

#include <glib.h>

namespace toolkit {

// Runs a nested loop until QuitModalLoop(loop) or QuitModalLoops.
void RunModalLoop(GMainLoop* loop);
void QuitModalLoops();
// True once a quit request ended the modal loops (until RunMessageLoop returns).
bool QuitPending();
// The outer loop took the quit request.
void ClearQuitPending();

}  // namespace toolkit
