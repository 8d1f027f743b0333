/*
 * Finishes a downloaded game. OnDownloadFinished copies the working folder's union.db into the
 * game folder, after first asking the torrent to move its own copy aside. It then grants execute
 * bits to the launch target, reports "finish", and runs InstallGame without launching.
 * LaunchTarget decides what the game is from the file system alone, and both the finishing steps
 * and InstallGame rely on it. InstallGame places a desktop shortcut for launcher packages and,
 * when asked, starts the target.
 */
#include "ui/main/completion.h"

#include <system_error>

#include "base/core/utf8_path.h"
#include "base/log/log_file.h"
#include "base/system/ini_file.h"
#include "base/util/shortcut.h"
#include "ui/main/execute_bits.h"
#include "ui/main/game_start.h"
#include "ui/texts/bramble_texts.h"

namespace fs = std::filesystem;

namespace {

// This name is both the ini default and the fallback for an empty DESKTOP value.
constexpr char kDefaultShortcut[] = "start.lnk";
constexpr char kLauncherName[] = "GameLauncher.exe";
constexpr char kInstallerName[] = "setup.exe";
constexpr char kChannelFile[] = "union.db";
// Where the game's own union.db goes: the torrent keeps seeding it from there.
constexpr char kGamesOwnChannelFile[] = ".union.db.game";

}  // namespace

GameCompletion::GameCompletion(CompletionSetup setup, EventSink report, CLogFile& log)
    : setup_(std::move(setup)), report_(std::move(report)), log_(log) {}

// Only the last component of the result is returned. A DESKTOP value with folders in it therefore
// still puts the shortcut directly into the desktop folder.
fs::path LauncherFileName(const fs::path& executableFolder) {
  const std::string name = GetPrivateProfileString("INSTALL", "DESKTOP", kDefaultShortcut,
                                                   executableFolder / "install.ini");
  return DesktopEntryPath(PathFromUtf8(name.empty() ? kDefaultShortcut : name)).filename();
}

// The order matters. The shortcut placed at the end points at a target that already has its
// channel file and its execute bits.
void GameCompletion::OnDownloadFinished(const std::string& torrentName) {
  PlaceChannelFile(torrentName);
  MakeLaunchTargetRunnable(torrentName);
  report_("finish", 100);
  InstallGame(false, torrentName);
}

void GameCompletion::PlaceChannelFile(const std::string& torrentName) {
  // Without a name there is no game folder; the destination would be the download folder itself.
  if (torrentName.empty()) return;
  // Overwriting the torrent's own file would leave the torrent with data that
  // fails its check: it would seed it, or fetch the game's copy back.
  if (setup_.freeTorrentPath && !setup_.freeTorrentPath(torrentName + "/" + kChannelFile,
                                                        torrentName + "/" + kGamesOwnChannelFile)) {
    // Copying now would overwrite data the torrent still checks against, so the step is skipped.
    log_.Write("union.db: the game's own copy could not be moved aside; left in place\r\n");
    return;
  }
  // With an error code, a failed copy throws nothing; any existing file at the destination is
  // replaced.
  std::error_code ec;
  fs::copy_file(setup_.workingFolder / kChannelFile,
                setup_.downloadFolder / PathFromUtf8(torrentName) / kChannelFile,
                fs::copy_options::overwrite_existing, ec);
}

// Torrents made by common tools carry no execute attribute, so the launch
// target may arrive as a plain file; nothing else changes mode here.
void GameCompletion::MakeLaunchTargetRunnable(const std::string& torrentName) {
  const InstallOutcome located = LaunchTarget(torrentName);
  if (located.kind == InstallKind::kGameMissing) return;
  // Only a program of this platform gets execute bits; other files keep their mode.
  if (IsProgramOfThisPlatform(located.target)) GrantExecuteWhereReadable(located.target);
}

// Example: with download folder /data and name Demo, a plain file /data/Demo is its own target. A
// folder gives /data/Demo/GameLauncher.exe when install.ini sits beside the executable, and
// /data/Demo/setup.exe otherwise. Note that install.ini is looked for beside the executable, not
// in the game folder.
InstallOutcome GameCompletion::LaunchTarget(const std::string& torrentName) const {
  InstallOutcome outcome;
  // An empty name stays kGameMissing, so callers never treat the download folder as the game.
  if (torrentName.empty()) return outcome;
  const fs::path game = setup_.downloadFolder / PathFromUtf8(torrentName);
  std::error_code ec;
  // The error-code form makes an unreadable path count as missing.
  const fs::file_status status = fs::status(game, ec);
  if (!fs::exists(status)) return outcome;
  if (!fs::is_directory(status)) {
    outcome.kind = InstallKind::kSingleFile;
    outcome.target = game;
  } else if (fs::exists(setup_.executableFolder / "install.ini", ec)) {
    outcome.kind = InstallKind::kLauncher;
    outcome.target = game / kLauncherName;
  } else {
    outcome.kind = InstallKind::kInstaller;
    outcome.target = game / kInstallerName;
  }
  return outcome;
}

InstallOutcome GameCompletion::InstallGame(bool launch, const std::string& torrentName) {
  InstallOutcome outcome = LaunchTarget(torrentName);
  if (outcome.kind == InstallKind::kGameMissing) {
    log_.Write("Install Button Click%s\r\n", "INVALID_FILE_ATTRIBUTES");
    return outcome;
  }
  // A shortcut is made only for launcher packages and only when there is a desktop. If writing it
  // fails, shortcut stays empty and the steps after it still run.
  if (outcome.kind == InstallKind::kLauncher && setup_.desktopFolder) {
    const fs::path game = setup_.downloadFolder / PathFromUtf8(torrentName);
    const fs::path link = *setup_.desktopFolder / ShortcutName();
    if (CreateShortcut(outcome.target, game, texts::kLauncherComment, outcome.target, link)) {
      outcome.shortcut = link;
    }
  }
  // "launch" is reported whether or not the start succeeded; started records which.
  if (launch) {
    outcome.started = Start(outcome.target);
    report_("launch", 100);
  }
  return outcome;
}

// The game is started with the working folder, the folder union.db is copied from.
bool GameCompletion::Start(const fs::path& target) {
  return StartGameTarget(target, setup_.workingFolder);
}
