// The downloader's one window: the publisher's page above, and below it three
// pages that walk the player through one download (choose a folder and start;
// progress with pause and resume; start the game). It owns the torrent engine
// and hears from it through OnTorrentStatus on the torrent thread. The work is
// done by the parts in downloader_window.cc; this is their face.
#pragma once

#include <cstdint>
#include <libtorrent/fwd.hpp>
#include <memory>
#include <string>

#include "ui/toolkit/skin_window.h"

class CBT;
class CWkeWebkitUI;
class ProgressTracker;
namespace folder {
class CDownloadFolder;
}

class CDlgDownloader : public toolkit::SkinWindow {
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
  void OnCloseRequest() override;
  void OnFinalMessage() override;

  // Ends the run like the close button, without the exit question: the
  // session is ending and nobody is there to answer.
  void QuitWithoutQuestion();

  // The core of the start button; true when the download runs (or was toggled).
  bool StartDownload();
  // Bar position from parts done of all; with report, a changed whole
  // percentage is reported as "progress".
  void SetProgress(std::uint32_t done, std::uint32_t all, bool report);

  // The engine's status handler; runs on the torrent thread. Null: finished.
  static void OnTorrentStatus(const lt::torrent_status* status, void* window);
  // The engine stopped on an error; runs on the torrent thread.
  static void OnTorrentError(const char* filename, const char* message, void* window);

  CBT& Engine();
  folder::CDownloadFolder& DownloadFolder();
  const ProgressTracker& Progress() const;
  CWkeWebkitUI* WebView() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};
