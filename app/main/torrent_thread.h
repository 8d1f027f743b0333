#pragma once

#include <chrono>

class CDlgDownloader;

// The torrent thread: registers the DHT bootstrap routers, then runs the
// engine's alert loop with the window as status handler until the engine stops.
int RunTorrentThread(CDlgDownloader* window);

// Whether the torrent thread has returned (the engine stopped, its resume data
// written), waiting up to timeout. For a system that ends the process soon
// after it asked it to end.
bool WaitForTorrentThreadEnd(std::chrono::milliseconds timeout);
