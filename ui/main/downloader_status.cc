// The engine's news reaching the window: status updates and completion come
// from the torrent thread and are handed to the window thread; a status update
// waits until the window has shown it, the finish notice does not.
#include <glib.h>

#include <string>

#include "completion.h"
#include "downloader_window.h"
#include "executable_files.h"
#include "log_file.h"
#include "message_box.h"
#include "text.h"

namespace {

// How long the prepared line (the game's name and size) stays before the
// first status line replaces it.
constexpr guint kPreparedLineHoldMs = 250;

StatusView ViewOf(const lt::torrent_status& status, CBT& engine) {
  StatusFigures figures;
  figures.state = static_cast<int>(status.state);
  figures.progressPpm = status.progress_ppm;
  figures.totalDone = status.total_done;
  figures.downloadPayloadRate = status.download_payload_rate;
  figures.numSeeds = status.num_seeds;
  figures.numPeers = status.num_peers;
  figures.numConnections = status.num_connections;
  return ComposeStatus(figures, engine.GetTotalSize(), engine.IsPaused());
}

}  // namespace

void CDlgDownloader::OnTorrentStatus(const lt::torrent_status* status, void* context) {
  auto* window = static_cast<CDlgDownloader*>(context);
  if (!status) {
    window->OnDownloadFinished();
    return;
  }
  const StatusView view = ViewOf(*status, *window->engine_);
  window->Handle().Send([window, &view] { window->ShowStatus(view); });
}

void CDlgDownloader::ShowFirstStatusSoon() {
  struct Pending {
    CDlgDownloader* window;
    toolkit::WindowHandle handle;
  };
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, kPreparedLineHoldMs,
      [](gpointer data) -> gboolean {
        auto* pending = static_cast<Pending*>(data);
        if (pending->handle.IsAlive()) pending->window->ShowFirstStatus();
        return G_SOURCE_REMOVE;
      },
      new Pending{this, Handle()}, [](gpointer data) { delete static_cast<Pending*>(data); });
}

void CDlgDownloader::ShowFirstStatus() {
  // The loop got there first, or the torrent already failed: nothing to add.
  if (statusShown_ || engine_->GetTorrentError(nullptr, nullptr)) return;
  const lt::torrent_status status = engine_->GetStatus(nullptr, 0);
  ShowStatus(ViewOf(status, *engine_));
}

void CDlgDownloader::ShowStatus(const StatusView& view) {
  statusShown_ = true;
  SetProgress(view.partsDone, kProgressParts, view.reportsProgress);
  SetText("_label", view.statusLine);
  SetText("_pgsbar", view.progressText);
}

void CDlgDownloader::OnDownloadFinished() {
  Handle().Post([this] { ShowFinishPage(); });
  GameCompletion completion = MakeCompletion();
  if (auto torrent = engine_->GetTorrentInfo()) {
    ApplyExecutableAttributes(*torrent, completion.Setup().downloadFolder);
  }
  completion.OnDownloadFinished(TorrentName());
}

void CDlgDownloader::ShowFinishPage() {
  SelectPage(2);
  if (engine_->IsPaused()) engine_->Resume();
}

void CDlgDownloader::OnTorrentError(const char* filename, const char* message, void* context) {
  auto* window = static_cast<CDlgDownloader*>(context);
  std::wstring text = L"下载出错：" + Utf8ToWide(message ? message : "");
  if (filename && *filename) text += L"（" + Utf8ToWide(filename) + L"）";
  window->Handle().Post([window, text] { window->ShowTorrentError(text); });
}

void CDlgDownloader::ShowTorrentError(const std::wstring& text) {
  SetText("_label", text);
  if (errorShown_.exchange(true)) return;
  toolkit::MessageBox(
      this, text + L"\n\n请检查下载目录所在的磁盘是否已满或不可写入，然后重新启动下载器。",
      L"游戏下载器", toolkit::MessageIcon::kError);
}
