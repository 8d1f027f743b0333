// Completion on Windows: the shell link on the desktop, the shell's "open" for
// the launcher, and game folders named in Chinese.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/main/tests/completion_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// A small program of the system that ends at once, to stand in for a launcher.
fs::path QuickProgram() {
  std::array<wchar_t, MAX_PATH> system{};
  ::GetSystemDirectoryW(system.data(), static_cast<UINT>(system.size()));
  return fs::path(system.data()) / L"hostname.exe";
}

class CompletionWin32Test : public CompletionFixture {
 protected:
  void MakeLauncher(const char* name = "GameLauncher.exe") {
    fs::create_directories(Game());
    fs::copy_file(QuickProgram(), Game() / name, fs::copy_options::overwrite_existing);
  }
};

TEST_F(CompletionWin32Test, FinishedDownloadGetsChannelFileReportAndShellLink) {
  MakeLauncher();
  WriteFileBytes(setup_.executableFolder / "install.ini",
                 "[INSTALL]\r\nDESKTOP=\xE3\x80\x8A\xE6\xB8\xB8\xE6\x88\x8F\xE3\x80\x8B.lnk");
  Make().OnDownloadFinished(GameName());
  EXPECT_EQ(ReadFileBytes(Game() / "union.db"), "[UNION]\r\nAPPID=10000001\r\nID=17");
  EXPECT_EQ(events_, (std::vector<std::pair<std::string, int>>{{"finish", 100}}));
  // The link keeps the name install.ini gives it, extension and all.
  EXPECT_TRUE(fs::is_regular_file(*setup_.desktopFolder / PathFromUtf8("《游戏》.lnk")));
}

TEST_F(CompletionWin32Test, StartGameOpensTheLauncherAndReports) {
  MakeLauncher();
  WriteFileBytes(setup_.executableFolder / "install.ini", "[INSTALL]\r\n");  // no DESKTOP key
  const InstallOutcome outcome = Make().InstallGame(true, GameName());
  EXPECT_EQ(outcome.kind, InstallKind::kLauncher);
  EXPECT_EQ(outcome.target, Game() / "GameLauncher.exe");
  EXPECT_TRUE(outcome.started);
  EXPECT_EQ(outcome.shortcut, *setup_.desktopFolder / "start.lnk");
  EXPECT_EQ(events_, (std::vector<std::pair<std::string, int>>{{"launch", 100}}));
}

TEST_F(CompletionWin32Test, TargetsFollowTheGameFolderAndInstallIni) {
  const struct {
    const char* what;
    bool installIni;
    bool singleFile;
    InstallKind kind;
    const char* target;  // below the download folder
  } cases[] = {
      {"launcher", true, false, InstallKind::kLauncher, "游戏\\GameLauncher.exe"},
      {"installer", false, false, InstallKind::kInstaller, "游戏\\setup.exe"},
      {"single file", true, true, InstallKind::kSingleFile, "游戏"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(setup_.downloadFolder);
    fs::remove(setup_.executableFolder / "install.ini");
    if (c.installIni) WriteFileBytes(setup_.executableFolder / "install.ini", "[INSTALL]\r\n");
    if (c.singleFile) {
      WriteFileBytes(Game(), "%PDF");
    } else {
      fs::create_directories(Game());
    }
    const InstallOutcome outcome = Make().LaunchTarget(GameName());
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_EQ(outcome.target, setup_.downloadFolder / PathFromUtf8(c.target));
  }
}

TEST_F(CompletionWin32Test, InstallerGetsNoShellLink) {
  MakeLauncher("setup.exe");
  const InstallOutcome outcome = Make().InstallGame(true, GameName());
  EXPECT_EQ(outcome.kind, InstallKind::kInstaller);
  EXPECT_TRUE(outcome.started);
  EXPECT_FALSE(outcome.shortcut.has_value());
  EXPECT_TRUE(fs::is_empty(*setup_.desktopFolder));
}

TEST_F(CompletionWin32Test, MissingGameOnlyLogsAndNeitherStartsNorReports) {
  WriteFileBytes(setup_.executableFolder / "install.ini", "[INSTALL]\r\nDESKTOP=x.lnk");
  const InstallOutcome outcome = Make().InstallGame(true, GameName());
  EXPECT_EQ(outcome.kind, InstallKind::kGameMissing);
  EXPECT_TRUE(events_.empty());
  EXPECT_NE(ReadFileBytes(log_->Path()).find("Install Button ClickINVALID_FILE_ATTRIBUTES\r\n"),
            std::string::npos);
}

// install.ini is read in the ANSI code page, which is GBK on the players'
// systems; a prefix with another code page reads other characters.
TEST_F(CompletionWin32Test, ALauncherNameInGbkIsReadAsChinese) {
  constexpr UINT kGbk = 936;
  if (::GetACP() != kGbk) GTEST_SKIP() << "the ANSI code page here is " << ::GetACP();
  WriteFileBytes(setup_.executableFolder / "install.ini",
                 "[INSTALL]\r\nDESKTOP=\xCE\xD2\xB5\xC4\xD3\xCE\xCF\xB7.lnk\r\n");
  EXPECT_EQ(LauncherFileName(setup_.executableFolder), PathFromUtf8("我的游戏.lnk"));
}

}  // namespace
