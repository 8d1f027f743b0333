// What happens once the game has been downloaded: the channel file goes into
// the game folder (the game's own copy, part of the torrent, is moved aside
// first), the launch target becomes runnable, "finish" is reported, and a
// desktop launcher for the game is placed; "开始游戏" places it again and
// starts the launcher (or, for a package without install.ini, the installer).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class CLogFile;

// Frees a path of the torrent (UTF-8, '/'-separated, the torrent's name first)
// for a file that is not the torrent's: a file the torrent keeps there is
// moved to asidePath (the same form) in a way the torrent follows. False when
// the torrent's file is still there and must not be replaced.
using FreeTorrentPath = std::function<bool(const std::string& path, const std::string& asidePath)>;

struct CompletionSetup {
  // The folder chosen for the download; the game folder is <it>/<torrent name>.
  std::filesystem::path downloadFolder;
  // Where install.ini lives (the executable's folder).
  std::filesystem::path executableFolder;
  // Where union.db is copied from (the working folder).
  std::filesystem::path workingFolder;
  // The desktop; nothing when there is none (no launcher is placed then).
  std::optional<std::filesystem::path> desktopFolder;
  // Asked before union.db is copied into the game folder; none: the torrent
  // keeps nothing there.
  FreeTorrentPath freeTorrentPath;
};

// The desktop launcher's file name that install.ini beside the executable
// asks for (its DESKTOP value with a .desktop extension, "start.desktop" by
// default). Torrent names below are UTF-8.
std::filesystem::path LauncherFileName(const std::filesystem::path& executableFolder);

enum class InstallKind { kGameMissing, kLauncher, kInstaller, kSingleFile };

struct InstallOutcome {
  InstallKind kind = InstallKind::kGameMissing;
  std::filesystem::path target;
  std::optional<std::filesystem::path> shortcut;  // the launcher file written
  bool started = false;
};

class GameCompletion {
 public:
  using EventSink = std::function<void(const char* event, int progress)>;

  GameCompletion(CompletionSetup setup, EventSink report, CLogFile& log);

  // Copies union.db into the game folder, gives the launch target its execute
  // bits when it is a program of this platform, reports "finish" and places
  // the desktop launcher. The window shows its finish page once this returns.
  void OnDownloadFinished(const std::string& torrentName);
  // Places the launcher and, with launch, starts the game and reports "launch".
  InstallOutcome InstallGame(bool launch, const std::string& torrentName);

  // install.ini's DESKTOP value with a .desktop extension ("start.desktop" by default).
  std::filesystem::path ShortcutName() const { return LauncherFileName(setup_.executableFolder); }
  const CompletionSetup& Setup() const { return setup_; }

  // Where the game is and what "开始游戏" starts (kind kGameMissing: nothing).
  InstallOutcome LaunchTarget(const std::string& torrentName) const;

 private:
  void PlaceChannelFile(const std::string& torrentName);
  void MakeLaunchTargetRunnable(const std::string& torrentName);
  bool Start(const std::filesystem::path& target);

  CompletionSetup setup_;
  EventSink report_;
  CLogFile& log_;
};
