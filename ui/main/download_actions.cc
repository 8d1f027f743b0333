/*
 * Turns the start and pause buttons into engine calls. The first press confirms the folder, adds
 * the torrent to the session and resumes it. Any later press of the start button only toggles
 * between paused and running. Both paths finish by telling the desktop services whether the
 * torrent runs.
 */
#include "ui/main/download_actions.h"

#include <filesystem>
#include <string>

#include "base/core/utf8_path.h"
#include "base/desktop/desktop_services.h"
#include "base/log/log_file.h"
#include "base/util/format.h"
#include "engine/bt.h"
#include "report/usage_report.h"
#include "ui/folder/download_folder.h"
#include "ui/main/downloader_view.h"
#include "ui/main/error_notice.h"
#include "ui/main/started_folder.h"
#include "ui/main/text_format.h"
#include "ui/main/torrent_name.h"
#include "ui/skin/ids/downloader_ids.h"
#include "ui/texts/bramble_texts.h"

namespace ids = downloader_ids;

bool DownloadActions::Start() {
  // Nothing is started when the torrent has no size; the disk check is also skipped then.
  if (engine_.GetTotalSize() == 0) return false;  // no torrent: nothing to start
  if (!folder_.CheckDiskSpace()) return false;
  // Once added, the start button no longer re-adds; it pauses or resumes.
  if (engine_.IsAdded()) {
    ToggleFromStartButton();
    return true;
  }
  if (!AddToSession()) return false;
  // The label shows the torrent name and formatted size while the download prepares.
  const std::string size = FormatSize(engine_.GetTotalSize());
  view_.SetText(ids::kLabel,
                FormatText(texts::kPreparingFormat, TorrentNameOf(engine_).c_str(), size.c_str()));
  // The download runs either way; the next run proposes a folder afresh.
  if (const Outcome saved = folder_.SaveFolder(); !saved)
    CLogFile::Instance().Write("%s\r\n", saved.message().c_str());
  // Reached only after a successful add, so the desktop sees a running torrent.
  UpdateDesktop();
  return true;
}

bool DownloadActions::AddToSession() {
  // A refused folder change leaves the engine untouched.
  if (!folder_.ConfirmFolderChange()) return false;
  engine_.SetSavePath(PathFromUtf8(folder_.Folder()));
  started_.Set(PathFromUtf8(folder_.Folder()));
  // Resume data present means an earlier download is continued: the torrent is added with 1
  // instead of 0, and "continue" is reported instead of "begin".
  const bool continuing = engine_.HasResumeData();
  if (const Outcome added = engine_.AddTorrent(continuing ? 1 : 0); !added) {
    // Not added: the next click takes this first-start path again.
    errors_.ShowStartRefused(added.message());
    return false;
  }
  // Only a fresh start relabels the start button as pause.
  if (continuing) {
    PostUsageEvent("continue", 0);
    engine_.Resume();
  } else {
    engine_.Resume();
    view_.SetText(ids::kBtnStart, texts::kPauseDownload);
    PostUsageEvent("begin", 0);
  }
  return true;
}

// A running torrent is paused and the button offers resume; a paused one is resumed and the button
// offers pause again.
void DownloadActions::ToggleFromStartButton() {
  if (!engine_.IsPaused()) {
    engine_.Pause(0);
    view_.SetText(ids::kBtnStart, texts::kResumeDownload);
  } else {
    ResumeAfterPause();
    view_.SetText(ids::kBtnStart, texts::kPauseDownload);
  }
  UpdateDesktop();
}

void DownloadActions::TogglePause() {
  // Layouts without a pause button ignore this.
  if (!view_.Has(ids::kBtnPause)) return;
  const bool pausing = !engine_.IsPaused();
  // The button image follows the new state before the engine call.
  view_.ShowPauseButtonFor(pausing);
  if (pausing)
    engine_.Pause(0);
  else
    ResumeAfterPause();
  UpdateDesktop();
}

void DownloadActions::ResumeAfterPause() {
  // A resume is the player's retry after an error: a new one is shown anew.
  errors_.Rearm();
  engine_.Resume();
}

void DownloadActions::UpdateDesktop() {
  // IsAdded's value is compared with zero to give the desktop a plain flag.
  desktop_.OnEngine(engine_.IsAdded() != 0, engine_.IsPaused());
}
