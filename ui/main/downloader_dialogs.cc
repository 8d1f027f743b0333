// The close request and the settings dialog: the two places where the main
// window hands the player a dialog of its own.
#include <memory>

#include "report/usage_report.h"
#include "ui/dialogs/dlg_confirm.h"
#include "ui/dialogs/dlg_setting.h"
#include "ui/main/downloader_window.h"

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
