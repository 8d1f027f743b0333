// The one WebKit context every web view of the program uses. Its website data
// (local storage, IndexedDB, caches, cookies) lives in the program folder, in
// "webdata/": the player's home holds nothing of the downloader, and the
// publisher page's cookies (a login, a closed notice) last from run to run.
#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>

// Where the website data goes: "<program folder>/webdata".
std::filesystem::path WebDataFolder();

// Made on the first call (GTK thread); lives as long as the process.
WebKitWebContext* WebEngineContext();
