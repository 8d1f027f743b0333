#include "app/main/torrent_thread.h"

#include <string>
#include <string_view>

#include "base/core/build_settings.h"
#include "base/system/thread_signal_stack.h"
#include "engine/bt.h"
#include "engine/dht_routers.h"
#include "ui/main/downloader_window.h"
#ifdef BRAMBLE_CRASH_ON_REQUEST
#include "app/main/crash_on_request.h"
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
