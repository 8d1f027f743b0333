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
  confirm->Create(this, "CONFIRM");
  confirm->CenterWindow();
  const int result = confirm->ShowModal();
  confirm.reset();
  if (result == 0) CloseAndStop();
}

void CDlgDownloader::OnSettingClicked() {
  CDlgSetting setting(engine_.get());
  setting.Create(this, L"设置");
  setting.CenterWindow();
  setting.ShowModal();
}
