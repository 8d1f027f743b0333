#include "ui/main/prepare_page.h"

#include "engine/bt.h"
#include "report/usage_report.h"
#include "ui/folder/download_folder.h"
#include "ui/main/downloader_view.h"
#include "ui/skin/ids/downloader_ids.h"
#include "ui/texts/bramble_texts.h"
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
  const std::string text = texts::kTorrentLoadFailed;
  toolkit::MessageBox(&owner_, text, texts::kTorrentLoadFailedCaption);
  view_.SetText(ids::kLabel, text);
  // Nothing can be downloaded: no folder to show, no start to offer.
  view_.SetText(ids::kTxtPath, "");
  view_.SetEnabled(ids::kBtnStart, false);
  view_.SetEnabled(ids::kBtnBrowse, false);
}
