// The window's side of the completion step: the completion for the folder the
// download ran in, its work once the engine says the game is complete, the
// finish page, and the game's start from that page.
#pragma once

#include <filesystem>

#include "ui/main/completion.h"

class CBT;
class DownloaderView;
class StartedFolder;

class WindowCompletion {
 public:
  WindowCompletion(CBT& engine, DownloaderView& view, const StartedFolder& started,
                   std::filesystem::path executableFolder)
      : engine_(engine),
        view_(view),
        started_(started),
        executableFolder_(std::move(executableFolder)) {}

  GameCompletion Make() const;
  // On the torrent thread, before the finish page may show: the torrent's
  // execute attributes, the channel file, "finish" and the launcher.
  void PrepareGame() const;
  // Window thread: the page whose button starts the game.
  void ShowFinishPage();
  // "开始游戏": places the launcher again and starts the game.
  void LaunchGame() const;

 private:
  CBT& engine_;
  DownloaderView& view_;
  const StartedFolder& started_;
  std::filesystem::path executableFolder_;
};
