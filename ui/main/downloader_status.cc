// The engine's news reaching the window: status updates and completion come
// from the torrent thread and are handed to the window thread; a status update
// waits until the window has shown it, the finish notice does not.
#include <string>

#include "base/core/text.h"
#include "base/desktop/desktop_services.h"
#include "base/log/log_file.h"
#include "ui/main/completion.h"
#include "ui/main/downloader_window.h"
#include "ui/main/executable_files.h"
#include "ui/skin/ids/downloader_ids.h"
#include "ui/texts/bramble_texts.h"
#include "ui/toolkit/message_box.h"

void CDlgDownloader::OnTorrentStatus(const lt::torrent_status* status, void* context) {
  auto* window = static_cast<CDlgDownloader*>(context);
  if (!status) {
    window->OnDownloadFinished();
    return;
  }
  StatusFigures figures;
  figures.state = static_cast<int>(status->state);
  figures.progressPpm = status->progress_ppm;
  figures.totalDone = status->total_done;
  figures.downloadPayloadRate = status->download_payload_rate;
  figures.numSeeds = status->num_seeds;
  figures.numPeers = status->num_peers;
  figures.numConnections = status->num_connections;
  figures.roomNeeded = window->engine_->GetRoomNeeded();
  const StatusView view =
      ComposeStatus(figures, window->engine_->GetTotalSize(), window->engine_->IsPaused());
  window->Handle().Send([window, &view, state = figures.state, ppm = figures.progressPpm] {
    window->ShowStatus(view);
    window->desktop_->OnStatus(state, ppm / double(kProgressParts), window->engine_->IsPaused());
  });
}

void CDlgDownloader::ShowStatus(const StatusView& view) {
  SetProgress(view.partsDone, kProgressParts, view.reportsProgress);
  SetText(downloader_ids::kLabel, view.statusLine);
  SetText(downloader_ids::kPgsbar, view.progressText);
}

void CDlgDownloader::OnDownloadFinished() {
  GameCompletion completion = MakeCompletion();
  if (auto torrent = engine_->GetTorrentInfo()) {
    ApplyExecutableAttributes(*torrent, completion.Setup().downloadFolder);
  }
  completion.OnDownloadFinished(TorrentName());
  // Last: the page's button starts the game at once, so everything the game
  // needs is in place before the player can see it.
  Handle().Post([this] { ShowFinishPage(); });
}

void CDlgDownloader::ShowFinishPage() {
  SelectPage(2);
  if (engine_->IsPaused()) engine_->Resume();
  desktop_->OnFinished();
}

void CDlgDownloader::OnTorrentError(const char* filename, const char* message, void* context) {
  auto* window = static_cast<CDlgDownloader*>(context);
  // utf8-merge
  std::wstring text = Utf8ToWide(texts::kDownloadErrorPrefix) + Utf8ToWide(message ? message : "");
  if (filename && *filename) text += L"（" + Utf8ToWide(filename) + L"）";
  window->Handle().Post([window, text] { window->ShowTorrentError(text); });
}

void CDlgDownloader::ShowTorrentError(const std::wstring& text) {
  desktop_->OnFailed();
  SetText(downloader_ids::kLabel, text);
  if (errorShown_.exchange(true)) return;
  toolkit::MessageBox(this, WideToUtf8(text) + texts::kTorrentErrorAdvice,  // utf8-merge
                      texts::kDownloaderCaption, toolkit::MessageIcon::kError);
}

void CDlgDownloader::ShowStartRefused(const std::string& reason) {
  const std::wstring text = Utf8ToWide(texts::kDownloadErrorPrefix + reason);  // utf8-merge
  SetText(downloader_ids::kLabel, text);
  // Every refused start is the player's own click: each gets its answer.
  toolkit::MessageBox(this, WideToUtf8(text) + texts::kStartRefusedAdvice,  // utf8-merge
                      texts::kDownloaderCaption, toolkit::MessageIcon::kError);
}
