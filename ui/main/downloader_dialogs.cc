// The close request and the settings dialog: the two places where the main
// window hands the player a dialog of its own.
#include <memory>

#include "dlg_confirm.h"
#include "dlg_setting.h"
#include "downloader_window.h"
#include "usage_report.h"

void CDlgDownloader::OnCloseClicked() {
  lt::torrent_status status;
  engine_->GetStatus(&status, 0);
  if (status.state != lt::torrent_status::downloading) {
    CloseAndStop();
    return;
  }
  auto confirm = std::make_unique<CDlgConfirm>(engine_.get());
  const int result = confirm->Run(*this);
  confirm.reset();
  if (result == dialogs::kConfirmExit) CloseAndStop();
}

void CDlgDownloader::OnSettingClicked() {
  CDlgSetting setting(engine_.get());
  setting.Run(*this);
}
