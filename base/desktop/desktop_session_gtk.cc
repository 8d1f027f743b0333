#include <utility>

#include "base/desktop/bus_link_gtk.h"
#include "base/desktop/desktop_notifier_gtk.h"
#include "base/desktop/desktop_session.h"
#include "base/desktop/launcher_entry_gtk.h"
#include "base/desktop/sleep_inhibitor_gtk.h"

namespace desktop {

namespace {

// logind's lock on the system bus; the notification and the dock's progress
// share one connection to the session bus.
class BusSession : public DesktopSession {
 public:
  BusSession(const std::string& keepAwakeReason, const std::string& launcherFileName,
             const LogSink& log)
      : inhibitor_(keepAwakeReason, log),
        sessionBus_(std::make_shared<BusLink>(BusKind::kSession, log)),
        notifier_(sessionBus_, log),
        launcher_(launcherFileName, sessionBus_) {}

  void KeepAwake(const std::string& who) override { inhibitor_.Hold(who); }
  void LetSleep() override { inhibitor_.Release(); }
  void ShowProgress(double progress, bool visible) override {
    launcher_.Publish(progress, visible);
  }
  void Notify(const NotificationText& text, std::function<void()> activated) override {
    notifier_.Show(text, std::move(activated));
  }

 private:
  SleepInhibitor inhibitor_;
  std::shared_ptr<BusLink> sessionBus_;
  DesktopNotifier notifier_;
  LauncherEntry launcher_;
};

}  // namespace

std::unique_ptr<DesktopSession> OpenDesktopSession(const std::string& keepAwakeReason,
                                                   const std::string& launcherFileName,
                                                   const LogSink& log,
                                                   const NativeWindowSource& /*window*/) {
  return std::make_unique<BusSession>(keepAwakeReason, launcherFileName, log);
}

}  // namespace desktop
