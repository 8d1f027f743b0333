#include "completion.h"

#include <system_error>

#include "ini_file.h"
#include "log_file.h"
#include "process.h"
#include "shortcut.h"
#include "text.h"

namespace fs = std::filesystem;

namespace {

constexpr wchar_t kDefaultShortcut[] = L"start.lnk";
constexpr wchar_t kLauncherName[] = L"GameLauncher.exe";
constexpr wchar_t kInstallerName[] = L"setup.exe";

fs::path WidePath(const std::wstring& text) {
  return fs::path(WideToUtf8(text));
}

}  // namespace

GameCompletion::GameCompletion(CompletionSetup setup, EventSink report, CLogFile& log)
    : setup_(std::move(setup)), report_(std::move(report)), log_(log) {}

fs::path GameCompletion::ShortcutName() const {
  const std::wstring name = GetPrivateProfileString(L"INSTALL", L"DESKTOP", kDefaultShortcut,
                                                    setup_.executableFolder / "install.ini");
  return DesktopEntryPath(WidePath(name.empty() ? kDefaultShortcut : name)).filename();
}

void GameCompletion::OnDownloadFinished(const std::wstring& torrentName) {
  std::error_code ec;
  fs::copy_file(setup_.workingFolder / "union.db",
                setup_.downloadFolder / WidePath(torrentName) / "union.db",
                fs::copy_options::overwrite_existing, ec);
  report_("finish", 100);
  InstallGame(false, torrentName);
}

InstallOutcome GameCompletion::InstallGame(bool launch, const std::wstring& torrentName) {
  InstallOutcome outcome;
  const fs::path game = setup_.downloadFolder / WidePath(torrentName);
  std::error_code ec;
  const fs::file_status status = fs::status(game, ec);
  if (torrentName.empty() || !fs::exists(status)) {
    log_.WriteW(L"Install Button Click%s\r\n", L"INVALID_FILE_ATTRIBUTES");
    return outcome;
  }
  if (fs::is_directory(status)) {
    if (fs::exists(setup_.executableFolder / "install.ini", ec)) {
      outcome.kind = InstallKind::kLauncher;
      outcome.target = game / WidePath(kLauncherName);
      if (setup_.desktopFolder) {
        const fs::path link = *setup_.desktopFolder / ShortcutName();
        const std::wstring target = Utf8ToWide(outcome.target.string());
        if (CreateShortcut(target.c_str(), Utf8ToWide(game.string()).c_str(), L"启动游戏",
                           target.c_str(), Utf8ToWide(link.string()).c_str())) {
          outcome.shortcut = link;
        }
      }
    } else {
      outcome.kind = InstallKind::kInstaller;
      outcome.target = game / WidePath(kInstallerName);
    }
  } else {
    outcome.kind = InstallKind::kSingleFile;
    outcome.target = game;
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
    return StartDetached(target, {}, setup_.workingFolder);
  }
  return OpenWithDefaultHandler(target.string());
}
