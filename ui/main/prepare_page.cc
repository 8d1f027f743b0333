#include "ui/main/prepare_page.h"

#include "engine/bt.h"
#include "engine/bt_types.h"
#include "report/usage_report.h"
#include "ui/folder/download_folder.h"
#include "ui/main/downloader_view.h"
#include "ui/main/torrent_load_failure.h"
#include "ui/skin/ids/downloader_ids.h"
#include "ui/texts/bramble_texts.h"

// On Windows the torrent library's headers bring in windows.h, whose
// MessageBox macro would rename the toolkit's function.
#undef MessageBox
#include "ui/toolkit/message_box.h"

namespace ids = downloader_ids;

void PreparePage::Prepare() {
  if (engine_.GetTotalSize() == 0) {
    ShowNothingToDownload();
    return;
  }
  view_.SetReadOnly(ids::kTxtPath);
  if (engine_.HasResumeData()) {
    view_.SetEnabled(ids::kBtnBrowse, true);
    view_.SetText(ids::kBtnStart, texts::kContinueDownload);
    view_.SetEnabled(ids::kBtnStart, true);
    // Without a saved folder the proposed one stays and the start checks it.
    (void)folder_.LoadSavedFolder();
  } else {
    folder_.ChooseDefaultFolder();
  }
  PostUsageEvent("open", 0);
}

void PreparePage::ShowNothingToDownload() {
  // The caption "DEBUG" is the product's required wording and stays as it
  // is, though players see it: the box only appears when the package itself
  // carries no readable torrent, a fault of whoever built the package that
  // nothing on the player's side can mend, so it is worded for them.
  toolkit::MessageBox(&owner_, texts::kTorrentLoadFailed, texts::kTorrentLoadFailedCaption);
  // Nothing can be downloaded: no folder to show, no start to offer. The
  // start page has no status line of its own; the folder field, empty and
  // read-only now, carries why, and the status line holds the same words.
  const std::string why = TorrentLoadFailureLine(kTorrentFileName);
  view_.SetText(ids::kLabel, why);
  view_.SetText(ids::kTxtPath, why);
  view_.SetEnabled(ids::kBtnStart, false);
  view_.SetEnabled(ids::kBtnBrowse, false);
}
