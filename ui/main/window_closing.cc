#include "ui/main/window_closing.h"

#include <libtorrent/torrent_status.hpp>
#include <memory>

#include "base/desktop/desktop_services.h"
#include "engine/bt.h"
#include "report/usage_report.h"
#include "ui/dialogs/dlg_confirm.h"
#include "ui/main/progress_tracker.h"
#include "ui/main/window_completion.h"
#include "ui/toolkit/skin_window.h"

void WindowClosing::OnCloseClicked() {
  lt::torrent_status status;
  engine_.GetStatus(&status, 0);
  if (status.state != lt::torrent_status::downloading) {
    CloseAndStop();
    return;
  }
  auto confirm = std::make_unique<CDlgConfirm>(&engine_);
  const int result = confirm->Run(window_);
  confirm.reset();
  if (result == dialogs::kConfirmExit) CloseAndStop();
}

void WindowClosing::CloseAndStop() {
  desktop_.OnClosing();
  PostUsageEvent("close", progress_.LastReported());
  engine_.Stop();
  window_.Close(1);
}

void WindowClosing::StartGameAndEnd(const WindowCompletion& completion) {
  desktop_.OnClosing();
  completion.LaunchGame();
  // The engine is stopped like on the close path; no "close" report here.
  engine_.Stop();
  window_.Close(1);
}
