#include "ui/main/error_notice.h"

#include "ui/main/downloader_view.h"
#include "ui/main/error_text.h"
#include "ui/skin/ids/downloader_ids.h"
#include "ui/texts/bramble_texts.h"
#include "ui/toolkit/message_box.h"

void ErrorNotice::ShowTorrentError(const std::string& line) {
  view_.SetText(downloader_ids::kLabel, line);
  if (boxShown_.exchange(true)) return;
  toolkit::MessageBox(&owner_, TorrentErrorAdvice(line), texts::kDownloaderCaption,
                      toolkit::MessageIcon::kError);
}

void ErrorNotice::ShowStartRefused(const std::string& reason) {
  const std::string line = StartRefusedText(reason);
  view_.SetText(downloader_ids::kLabel, line);
  toolkit::MessageBox(&owner_, StartRefusedAdvice(line), texts::kDownloaderCaption,
                      toolkit::MessageIcon::kError);
}
