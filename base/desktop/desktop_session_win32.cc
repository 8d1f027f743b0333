#include <utility>

#include "base/desktop/desktop_session.h"
#include "base/desktop/sleep_lock_win32.h"
#include "base/desktop/taskbar_progress_win32.h"
#include "base/desktop/tray_notifier_win32.h"

namespace desktop {

namespace {

// The thread's execution state keeps the machine awake; the task-bar button of
// the window shows the progress (the launcher's name has no part in it); a
// notification-area balloon tells of the finish. Lives on the window thread.
class ShellSession : public DesktopSession {
 public:
  ShellSession(const LogSink& log, const NativeWindowSource& window)
      : sleepLock_(log), progress_(window, log), notifier_(window, log) {}

  void KeepAwake(const std::string& /*who*/) override {
    (void)sleepLock_.Hold();  // a refusal is logged once; the download goes on
  }
  void LetSleep() override { (void)sleepLock_.Release(); }
  void ShowProgress(double progress, bool visible) override {
    (void)progress_.Show(progress, visible);  // logged once; the bar is a courtesy
  }
  void Notify(const NotificationText& text, std::function<void()> activated) override {
    (void)notifier_.Show(text, std::move(activated));  // logged once
  }

 private:
  SleepLock sleepLock_;
  TaskbarProgress progress_;
  TrayNotifier notifier_;
};

}  // namespace

std::unique_ptr<DesktopSession> OpenDesktopSession(const std::string& /*keepAwakeReason*/,
                                                   const std::string& /*launcherFileName*/,
                                                   const LogSink& log,
                                                   const NativeWindowSource& window) {
  return std::make_unique<ShellSession>(log, window);
}

}  // namespace desktop
