// The test victim's start and end, the downloader's own on either platform: the
// guard installed from the downloader's settings, the screenshot asked for and
// the start banner in the log.
#pragma once

// upload_url, when given, replaces the configured upload address. False when
// the guard could not be installed (the box has then been shown).
bool StartLikeTheDownloader(const char* upload_url);

// The log closed and the guard taken away, as at a clean exit.
void EndLikeTheDownloader();
