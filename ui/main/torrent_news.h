// The engine's news reaching the window: status updates, the finish and
// errors come on the torrent thread and are handed to the window thread. A
// status update waits until the window has shown it; the finish and error
// notices do not.
#pragma once

#include <libtorrent/fwd.hpp>

class CBT;
class ErrorNotice;
class StatusPresenter;
class WindowCompletion;
namespace desktop {
class DesktopServices;
}
namespace toolkit {
class SkinWindow;
}

class TorrentNews {
 public:
  TorrentNews(toolkit::SkinWindow& window, CBT& engine, StatusPresenter& status,
              ErrorNotice& errors, WindowCompletion& completion, desktop::DesktopServices& desktop)
      : window_(window),
        engine_(engine),
        status_(status),
        errors_(errors),
        completion_(completion),
        desktop_(desktop) {}

  // All on the torrent thread.
  void OnStatus(const lt::torrent_status& status);
  void OnFinished();
  void OnError(const char* filename, const char* message);

 private:
  toolkit::SkinWindow& window_;
  CBT& engine_;
  StatusPresenter& status_;
  ErrorNotice& errors_;
  WindowCompletion& completion_;
  desktop::DesktopServices& desktop_;
};
