// What the desktop session around the window offers the download, one
// implementation per desktop: a lock that keeps the machine awake, progress
// where docks show it, and a notification the player can click. Each call
// returns at once; a service the desktop lacks costs one log line at most.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace desktop {

using LogSink = std::function<void(const std::string& line)>;
// The window's native id, pointer-sized (an HWND where the task bar needs the
// window itself); 0 while the window has none.
using NativeWindowSource = std::function<std::uintptr_t()>;

struct NotificationText {
  std::string appName;
  std::string summary;
  std::string body;
};

class DesktopSession {
 public:
  virtual ~DesktopSession() = default;

  // Keeps the machine awake until LetSleep; who names the program to the
  // system. Asking again while held changes nothing.
  virtual void KeepAwake(const std::string& who) = 0;
  virtual void LetSleep() = 0;
  // progress from 0 to 1 on the game launcher's dock entry; visible false
  // hides the bar.
  virtual void ShowProgress(double progress, bool visible) = 0;
  // activated runs on the window thread when the player clicks the notification.
  virtual void Notify(const NotificationText& text, std::function<void()> activated) = 0;
};

// This desktop's session. keepAwakeReason is shown to whoever asks what keeps
// the machine awake; launcherFileName is the file name of the game's desktop
// launcher, which docks match the progress against; window names the window
// whose task-bar button shows the progress where the desktop ties it to one.
std::unique_ptr<DesktopSession> OpenDesktopSession(const std::string& keepAwakeReason,
                                                   const std::string& launcherFileName,
                                                   const LogSink& log,
                                                   const NativeWindowSource& window = {});

}  // namespace desktop
