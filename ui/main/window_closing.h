// How the run ends from the main window: the close button (asking first while
// the game downloads), the session's end (no question), and the start of the
// game. Each stops the engine, so the torrent thread ends and the process with
// it. Window thread only.
#pragma once

class CBT;
class ProgressTracker;
class WindowCompletion;
namespace desktop {
class DesktopServices;
}
namespace toolkit {
class SkinWindow;
}

class WindowClosing {
 public:
  WindowClosing(toolkit::SkinWindow& window, CBT& engine, desktop::DesktopServices& desktop,
                const ProgressTracker& progress)
      : window_(window), engine_(engine), desktop_(desktop), progress_(progress) {}

  // The close button and the window manager's close request.
  void OnCloseClicked();
  // Ends the run with the "close" report and no question.
  void CloseAndStop();
  // "开始游戏": starts the game and ends the run, without a "close" report.
  void StartGameAndEnd(const WindowCompletion& completion);

 private:
  toolkit::SkinWindow& window_;
  CBT& engine_;
  desktop::DesktopServices& desktop_;
  const ProgressTracker& progress_;
};
