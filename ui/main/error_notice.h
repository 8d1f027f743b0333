// How the window tells the player that the download cannot go on: the status
// line says it, and a box says it too. A torrent error gets its box once until
// the player tries again; each refused start is the player's own click and
// gets its answer every time. Window thread only.
#pragma once

#include <atomic>
#include <string>

class DownloaderView;
namespace toolkit {
class SkinWindow;
}

class ErrorNotice {
 public:
  ErrorNotice(toolkit::SkinWindow& owner, DownloaderView& view) : owner_(owner), view_(view) {}

  // line: TorrentErrorText's.
  void ShowTorrentError(const std::string& line);
  void ShowStartRefused(const std::string& reason);
  // The player's retry (a resume): a new torrent error is shown anew.
  void Rearm() { boxShown_ = false; }

 private:
  toolkit::SkinWindow& owner_;
  DownloaderView& view_;
  std::atomic<bool> boxShown_{false};
};
