// Test builds only: BRAMBLE_CRASH in the environment names a way to crash
// (see deliberate_crash.h), carried out a second after the window is up so the
// crash report has a window to picture.
#pragma once

void ScheduleCrashOnRequest();

// BRAMBLE_CRASH=torrent-overflow: the torrent thread overflows its stack a
// second after it starts. Called first thing on the torrent thread.
void CrashTorrentThreadOnRequest();
