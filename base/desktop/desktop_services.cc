#include "base/desktop/desktop_services.h"

#include <utility>

namespace desktop {

DesktopServices::DesktopServices(const std::string& launcherFileName, WindowHooks hooks)
    : hooks_(std::move(hooks)),
      session_(OpenDesktopSession(kKeepAwakeReason, launcherFileName, hooks_.log,
                                  hooks_.nativeWindow)) {}

void DesktopServices::OnEngine(bool added, bool paused) {
  activity_.Observe(added, paused);
  Apply();
}

void DesktopServices::OnStatus(int state, double progress, bool paused) {
  activity_.ObserveStatus(state, progress);
  activity_.Observe(false, paused);
  Apply();
}

void DesktopServices::OnFinished() {
  const bool first = activity_.Finish();
  Apply();
  if (!first || !hooks_.presence || !PlayerLooksElsewhere(hooks_.presence())) return;
  const std::string caption = hooks_.caption ? hooks_.caption() : std::string();
  session_->Notify({caption, caption, kFinishedBody}, hooks_.raise);
}

void DesktopServices::OnFailed() {
  activity_.Fail();
  Apply();
}

void DesktopServices::OnClosing() {
  activity_.Close();
  Apply();
}

void DesktopServices::Apply() {
  if (activity_.KeepsAwake()) {
    session_->KeepAwake(hooks_.caption ? hooks_.caption() : std::string());
  } else {
    session_->LetSleep();
  }
  const ProgressSignalFilter::Update update{activity_.Progress(), activity_.ShowsProgress()};
  if (progressFilter_.ShouldSend(update)) session_->ShowProgress(update.progress, update.visible);
}

}  // namespace desktop
