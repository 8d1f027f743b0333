#pragma once

class CDlgDownloader;

// The torrent thread: registers the DHT bootstrap routers, then runs the
// engine's alert loop with the window as status handler until the engine stops.
int RunTorrentThread(CDlgDownloader* window);
