#include "base/desktop/desktop_services.h"

#include <utility>

namespace desktop {

DesktopServices::DesktopServices(const std::string& launcherFileName, WindowHooks hooks)
    : hooks_(std::move(hooks)),
      inhibitor_(kKeepAwakeReason, hooks_.log),
      sessionBus_(std::make_shared<BusLink>(BusKind::kSession, hooks_.log)),
      notifier_(sessionBus_, hooks_.log),
      launcher_(launcherFileName, sessionBus_) {}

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
  notifier_.Show({caption, caption, kFinishedBody}, hooks_.raise);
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
    inhibitor_.Hold(hooks_.caption ? hooks_.caption() : std::string());
  } else {
    inhibitor_.Release();
  }
  const ProgressSignalFilter::Update update{activity_.Progress(), activity_.ShowsProgress()};
  if (progressFilter_.ShouldSend(update)) launcher_.Publish(update.progress, update.visible);
}

}  // namespace desktop
