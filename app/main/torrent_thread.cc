#include "app/main/torrent_thread.h"

#include <string>
#include <string_view>

#include "base/core/build_settings.h"
#include "base/system/thread_signal_stack.h"
#include "ui/main/downloader_window.h"
#ifdef BRAMBLE_CRASH_ON_REQUEST
#include "app/main/crash_on_request.h"
#endif

namespace {

constexpr int kDhtRouterPort = 6881;

// "host:port;host:port;..." of the build settings; every router listens on 6881.
void AddDhtRouters(CBT& engine, std::string_view routers) {
  while (!routers.empty()) {
    std::size_t end = routers.find(';');
    std::string_view entry = routers.substr(0, end);
    routers = end == std::string_view::npos ? std::string_view() : routers.substr(end + 1);
    std::string host(entry.substr(0, entry.find(':')));
    if (!host.empty()) engine.AddDhtRouter(host.c_str(), kDhtRouterPort);
  }
}

}  // namespace

int RunTorrentThread(CDlgDownloader* window) {
  // A stack overflow here must reach the crash guard too.
  ThreadSignalStack signalStack;
#ifdef BRAMBLE_CRASH_ON_REQUEST
  CrashTorrentThreadOnRequest();
#endif
  CBT& engine = window->Engine();
  AddDhtRouters(engine, build_settings::kDhtRouters);
  engine.SetErrorCallback(&CDlgDownloader::OnTorrentError);
  engine.RunAlertLoop(&CDlgDownloader::OnTorrentStatus, window);
  return 0;
}
