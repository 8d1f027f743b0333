// The downloader's one window: the publisher's page above, and below it three
// pages that walk the player through one download (choose a folder and start;
// progress with pause and resume; start the game). It owns the torrent engine
// and hears from it through OnTorrentStatus on the torrent thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/bt.h"
#include "ui/folder/download_folder.h"
#include "ui/folder/window_folder_host.h"
#include "ui/main/progress_tracker.h"
#include "ui/main/status_text.h"
#include "ui/toolkit/skin_window.h"
#include "ui/web/wke_browser_owner.h"

class CWkeWebkitUI;
class GameCompletion;
namespace desktop {
class DesktopServices;
}

class CDlgDownloader : public toolkit::SkinWindow, public CWkeBrowserOwner {
 public:
  // Creates the engine, loads download.torrent from the working folder and
  // keeps resume data beside the executable.
  CDlgDownloader();
  // An engine made elsewhere (tests choose its profile).
  explicit CDlgDownloader(std::unique_ptr<CBT> engine);
  ~CDlgDownloader() override;

  // ---- toolkit::SkinWindow ----
  std::string GetWindowClassName() const override { return "_DOWNLOADER_"; }
  std::string GetSkinFile() const override { return "downloader.xml"; }
  void InitWindow() override;
  void OnCloseRequest() override { OnCloseClicked(); }
  void OnFinalMessage() override;

  // Ends the run like the close button, without the exit question: the
  // session is ending and nobody is there to answer.
  void QuitWithoutQuestion() { CloseAndStop(); }

  // The core of the start button; true when the download runs (or was toggled).
  bool StartDownload();
  // Bar position from parts done of all; with report, a changed whole
  // percentage is reported as "progress".
  void SetProgress(std::uint32_t done, std::uint32_t all, bool report);

  // The engine's status handler; runs on the torrent thread. Null: finished.
  static void OnTorrentStatus(const lt::torrent_status* status, void* window);
  // The engine stopped on an error; runs on the torrent thread.
  static void OnTorrentError(const char* filename, const char* message, void* window);

  CBT& Engine() { return *engine_; }
  folder::CDownloadFolder& DownloadFolder() { return folder_; }
  const ProgressTracker& Progress() const { return progress_; }
  CWkeWebkitUI* WebView() const { return webView_; }

 private:
  // Click handlers.
  void OnCloseClicked();
  void OnBrowseClicked();
  void OnSettingClicked();
  void OnStartClicked();
  void OnInstallClicked();
  void OnPauseClicked();

  // What the status messages do on the window thread.
  void ShowStatus(const StatusView& view);
  void ShowFinishPage();
  void ShowTorrentError(const std::wstring& text);
  // The library refused the torrent at the start; the start page stays.
  void ShowStartRefused(const std::string& reason);
  void OnDownloadFinished();

  void SetupWebView();
  void SelectPage(int page);
  void SetText(const char* control, const std::wstring& text);
  void SetText(const char* control, std::string_view text);
  void CloseAndStop();
  void ResumeAfterPause();
  std::wstring TorrentName() const;
  GameCompletion MakeCompletion();
  // Tells the desktop (sleep lock, dock progress) whether the torrent runs.
  void UpdateDesktop();

  std::unique_ptr<CBT> engine_;
  std::filesystem::path executableFolder_;
  folder::CWindowFolderHost folderHost_;
  folder::CDownloadFolder folder_;
  ProgressTracker progress_;
  CWkeWebkitUI* webView_ = nullptr;
  // The folder the torrent was started in; read by the torrent thread.
  std::mutex startedFolderLock_;
  std::wstring startedFolder_;
  std::atomic<bool> errorShown_{false};
  // Used on the window thread only.
  std::unique_ptr<desktop::DesktopServices> desktop_;
};
