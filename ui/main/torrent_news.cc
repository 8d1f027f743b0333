#include "ui/main/torrent_news.h"

#include <libtorrent/torrent_status.hpp>
#include <string>

#include "base/desktop/desktop_services.h"
#include "engine/bt.h"
#include "ui/main/error_notice.h"
#include "ui/main/error_text.h"
#include "ui/main/status_presenter.h"
#include "ui/main/status_text.h"
#include "ui/main/window_completion.h"
#include "ui/toolkit/skin_window.h"

void TorrentNews::OnStatus(const lt::torrent_status& status) {
  StatusFigures figures;
  figures.state = static_cast<TorrentState>(status.state);
  figures.progressPpm = status.progress_ppm;
  figures.totalDone = status.total_done;
  figures.downloadPayloadRate = status.download_payload_rate;
  figures.numSeeds = status.num_seeds;
  figures.numPeers = status.num_peers;
  figures.numConnections = status.num_connections;
  const DiskShortage shortage = engine_.GetDiskShortage();
  figures.roomNeeded = shortage.kind == DiskShortageKind::kBytes ? shortage.bytesNeeded : 0;
  figures.noFreeFiles = shortage.kind == DiskShortageKind::kNoFreeFiles;
  figures.quotaFull = shortage.kind == DiskShortageKind::kQuota;
  const StatusView view = ComposeStatus(figures, engine_.GetTotalSize(), engine_.IsPaused());
  window_.Handle().Send(
      [this, &view, state = static_cast<int>(status.state), ppm = figures.progressPpm] {
        status_.Show(view);
        desktop_.OnStatus(state, ppm / double(kProgressParts), engine_.IsPaused());
      });
}

void TorrentNews::OnFinished() {
  completion_.PrepareGame();
  // Last: the page's button starts the game at once, so everything the game
  // needs is in place before the player can see it.
  window_.Handle().Post([this] {
    completion_.ShowFinishPage();
    desktop_.OnFinished();
  });
}

void TorrentNews::OnError(const char* filename, const char* message) {
  window_.Handle().Post([this, line = TorrentErrorText(filename, message)] {
    desktop_.OnFailed();
    errors_.ShowTorrentError(line);
  });
}
