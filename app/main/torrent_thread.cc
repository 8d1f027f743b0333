#include "torrent_thread.h"

#include "dht_routers.h"
#include "downloader_window.h"
#include "thread_signal_stack.h"
#ifdef BRAMBLE_CRASH_ON_REQUEST
#include "crash_on_request.h"
#endif

int RunTorrentThread(CDlgDownloader* window) {
  // A stack overflow here must reach the crash guard too.
  ThreadSignalStack signalStack;
#ifdef BRAMBLE_CRASH_ON_REQUEST
  CrashTorrentThreadOnRequest();
#endif
  CBT& engine = window->Engine();
  AddConfiguredDhtRouters(engine);
  engine.SetErrorCallback(&CDlgDownloader::OnTorrentError);
  engine.RunAlertLoop(&CDlgDownloader::OnTorrentStatus, window);
  return 0;
}
