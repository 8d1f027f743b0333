// A request to end the session, as the platform's watch hands it over: it
// closes the window set by SetQuitTarget (window_session.h) without a
// question, or waits for that window when there is none yet. Window thread only.
#pragma once

void RequestQuit();
