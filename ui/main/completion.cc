#include "ui/main/completion.h"

#include <system_error>

#include "base/core/text.h"
#include "base/log/log_file.h"
#include "base/system/ini_file.h"
#include "base/system/process.h"
#include "base/util/shortcut.h"
#include "ui/main/execute_bits.h"
#include "ui/texts/bramble_texts.h"

namespace fs = std::filesystem;

namespace {

constexpr wchar_t kDefaultShortcut[] = L"start.lnk";
constexpr wchar_t kLauncherName[] = L"GameLauncher.exe";
constexpr wchar_t kInstallerName[] = L"setup.exe";
constexpr char kChannelFile[] = "union.db";
// Where the game's own union.db goes: the torrent keeps seeding it from there.
constexpr char kGamesOwnChannelFile[] = ".union.db.game";

fs::path WidePath(const std::wstring& text) {
  return fs::path(WideToUtf8(text));
}

}  // namespace

GameCompletion::GameCompletion(CompletionSetup setup, EventSink report, CLogFile& log)
    : setup_(std::move(setup)), report_(std::move(report)), log_(log) {}

fs::path GameCompletion::ShortcutName() const {
  const std::wstring name = Utf8ToWide(GetPrivateProfileString(
      "INSTALL", "DESKTOP", WideToUtf8(kDefaultShortcut), setup_.executableFolder / "install.ini"));
  return DesktopEntryPath(WidePath(name.empty() ? kDefaultShortcut : name)).filename();
}

void GameCompletion::OnDownloadFinished(const std::wstring& torrentName) {
  PlaceChannelFile(torrentName);
  MakeLaunchTargetRunnable(torrentName);
  report_("finish", 100);
  InstallGame(false, torrentName);
}

void GameCompletion::PlaceChannelFile(const std::wstring& torrentName) {
  if (torrentName.empty()) return;
  // Overwriting the torrent's own file would leave the torrent with data that
  // fails its check: it would seed it, or fetch the game's copy back.
  const std::string name = WideToUtf8(torrentName);
  if (setup_.freeTorrentPath &&
      !setup_.freeTorrentPath(name + "/" + kChannelFile, name + "/" + kGamesOwnChannelFile)) {
    log_.Write("union.db: the game's own copy could not be moved aside; left in place\r\n");
    return;
  }
  std::error_code ec;
  fs::copy_file(setup_.workingFolder / kChannelFile,
                setup_.downloadFolder / WidePath(torrentName) / kChannelFile,
                fs::copy_options::overwrite_existing, ec);
}

// Torrents made by common tools carry no execute attribute, so the launch
// target may arrive as a plain file; nothing else changes mode here.
void GameCompletion::MakeLaunchTargetRunnable(const std::wstring& torrentName) {
  const InstallOutcome located = LaunchTarget(torrentName);
  if (located.kind == InstallKind::kGameMissing) return;
  if (IsProgramOfThisPlatform(located.target)) GrantExecuteWhereReadable(located.target);
}

InstallOutcome GameCompletion::LaunchTarget(const std::wstring& torrentName) const {
  InstallOutcome outcome;
  if (torrentName.empty()) return outcome;
  const fs::path game = setup_.downloadFolder / WidePath(torrentName);
  std::error_code ec;
  const fs::file_status status = fs::status(game, ec);
  if (!fs::exists(status)) return outcome;
  if (!fs::is_directory(status)) {
    outcome.kind = InstallKind::kSingleFile;
    outcome.target = game;
  } else if (fs::exists(setup_.executableFolder / "install.ini", ec)) {
    outcome.kind = InstallKind::kLauncher;
    outcome.target = game / WidePath(kLauncherName);
  } else {
    outcome.kind = InstallKind::kInstaller;
    outcome.target = game / WidePath(kInstallerName);
  }
  return outcome;
}

InstallOutcome GameCompletion::InstallGame(bool launch, const std::wstring& torrentName) {
  InstallOutcome outcome = LaunchTarget(torrentName);
  if (outcome.kind == InstallKind::kGameMissing) {
    log_.Write("Install Button Click%s\r\n", "INVALID_FILE_ATTRIBUTES");
    return outcome;
  }
  if (outcome.kind == InstallKind::kLauncher && setup_.desktopFolder) {
    const fs::path game = setup_.downloadFolder / WidePath(torrentName);
    const fs::path link = *setup_.desktopFolder / ShortcutName();
    if (CreateShortcut(outcome.target, game, WideToUtf8(texts::kLauncherComment), outcome.target,
                       link)) {
      outcome.shortcut = link;
    }
  }
  if (launch) {
    outcome.started = Start(outcome.target);
    report_("launch", 100);
  }
  return outcome;
}

bool GameCompletion::Start(const fs::path& target) {
  // A program of this platform runs directly, in the downloader's own working
  // folder; anything else (a Windows program, a document) goes to the desktop.
  if (IsExecutableFile(target)) {
    return StartDetached(target, {}, setup_.workingFolder).ok();
  }
  return OpenWithDefaultHandler(target.string()).ok();
}
