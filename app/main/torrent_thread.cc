#include "app/main/torrent_thread.h"

#include <condition_variable>
#include <mutex>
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

namespace {

std::mutex g_end_mutex;
std::condition_variable g_end_changed;
bool g_ended = false;

void NoteEnd() {
  {
    std::lock_guard lock(g_end_mutex);
    g_ended = true;
  }
  g_end_changed.notify_all();
}

}  // namespace

bool WaitForTorrentThreadEnd(std::chrono::milliseconds timeout) {
  std::unique_lock lock(g_end_mutex);
  return g_end_changed.wait_for(lock, timeout, [] { return g_ended; });
}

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
  NoteEnd();
  return 0;
}
