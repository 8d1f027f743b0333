// What the start and pause buttons do to the engine: the first start in the
// chosen folder (or the continuation of an earlier download), and pausing and
// resuming after it, with the buttons and the desktop following along.
// Window thread only.
#pragma once

class CBT;
class DownloaderView;
class ErrorNotice;
class StartedFolder;
namespace desktop {
class DesktopServices;
}
namespace folder {
class CDownloadFolder;
}

class DownloadActions {
 public:
  DownloadActions(CBT& engine, folder::CDownloadFolder& folder, DownloaderView& view,
                  ErrorNotice& errors, StartedFolder& started, desktop::DesktopServices& desktop)
      : engine_(engine),
        folder_(folder),
        view_(view),
        errors_(errors),
        started_(started),
        desktop_(desktop) {}

  // The start button: true when the download runs (or was paused or resumed).
  bool Start();
  // The pause button on the progress page.
  void TogglePause();

 private:
  // The start button once the torrent is in the session: pause or resume.
  void ToggleFromStartButton();
  bool AddToSession();
  void ResumeAfterPause();
  // Tells the desktop (sleep lock, dock progress) whether the torrent runs.
  void UpdateDesktop();

  CBT& engine_;
  folder::CDownloadFolder& folder_;
  DownloaderView& view_;
  ErrorNotice& errors_;
  StartedFolder& started_;
  desktop::DesktopServices& desktop_;
};
