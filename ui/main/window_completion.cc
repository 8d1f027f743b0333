#include "ui/main/window_completion.h"

#include <string>

#include "base/log/log_file.h"
#include "base/system/special_folders.h"
#include "engine/bt.h"
#include "report/usage_report.h"
#include "ui/main/downloader_view.h"
#include "ui/main/executable_files.h"
#include "ui/main/started_folder.h"
#include "ui/main/torrent_name.h"

GameCompletion WindowCompletion::Make() const {
  CompletionSetup setup;
  setup.downloadFolder = started_.Get();
  setup.executableFolder = executableFolder_;
  setup.workingFolder = std::filesystem::current_path();
  setup.desktopFolder = DesktopFolder();
  // The torrent thread waits here for the engine while the game's own file
  // is moved aside.
  setup.freeTorrentPath = [&engine = engine_](const std::string& path,
                                              const std::string& asidePath) {
    return engine.MoveTorrentFile(path, asidePath) != FileMoveResult::kFailed;
  };
  return GameCompletion(
      setup, [](const char* event, int progress) { PostUsageEvent(event, progress); },
      CLogFile::Instance());
}

void WindowCompletion::PrepareGame() const {
  GameCompletion completion = Make();
  if (auto torrent = engine_.GetTorrentInfo()) {
    ApplyExecutableAttributes(*torrent, completion.Setup().downloadFolder);
  }
  completion.OnDownloadFinished(TorrentNameOf(engine_));
}

void WindowCompletion::ShowFinishPage() {
  view_.ShowPage(kPageFinish);
  if (engine_.IsPaused()) engine_.Resume();
}

void WindowCompletion::LaunchGame() const {
  Make().InstallGame(true, TorrentNameOf(engine_));
}
