// The download as the desktop around the window sees it: the machine stays
// awake while the game downloads or is checked, docks show the progress, and
// a player who looks elsewhere when it finishes gets a notification that
// brings the window back. The window feeds its news in on its own thread; the
// window itself is reached only through the hooks, so this needs no display.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/desktop/desktop_session.h"
#include "base/desktop/download_activity.h"

namespace desktop {

struct WindowHooks {
  // The window's caption: names the program to logind and heads the notification.
  std::function<std::string()> caption;
  std::function<WindowPresence()> presence;
  // Brings the window back to the front (also out of the minimised state).
  std::function<void()> raise;
  LogSink log;
  // The window's native id, for desktops whose task bar shows the progress on
  // the window's own button; may stay empty where docks follow the launcher.
  NativeWindowSource nativeWindow;
};

// The texts the player reads.
inline constexpr char kKeepAwakeReason[] = "正在下载游戏";
inline constexpr char kFinishedBody[] = "下载完成，点击开始游戏";

class DesktopServices {
 public:
  // launcherFileName: the file name of the game's desktop launcher, which
  // docks match the progress against.
  DesktopServices(const std::string& launcherFileName, WindowHooks hooks);

  // The engine's view after a start, pause or resume: in the session, paused.
  void OnEngine(bool added, bool paused);
  // A status record with the engine's paused state read at the same moment.
  void OnStatus(int state, double progress, bool paused);
  void OnFinished();
  void OnFailed();
  void OnClosing();

  const DownloadActivity& Activity() const { return activity_; }

 private:
  void Apply();

  WindowHooks hooks_;
  DownloadActivity activity_;
  ProgressSignalFilter progressFilter_;
  std::unique_ptr<DesktopSession> session_;
};

}  // namespace desktop
