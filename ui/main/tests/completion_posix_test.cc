#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "ui/main/tests/completion_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::ReadFileBytes;
using testing_support::WaitFor;
using testing_support::WriteFileBytes;

class CompletionTest : public CompletionFixture {
 protected:
  // A launcher that records the folder it was started in.
  void MakeLauncher(const std::string& name = "GameLauncher.exe") {
    const fs::path launcher = Game() / name;
    WriteFileBytes(launcher, "#!/bin/sh\npwd > '" + (Sandbox() / "started.txt").string() + "'\n");
    ::chmod(launcher.c_str(), 0755);
  }
};

TEST_F(CompletionTest, FinishedDownloadGetsChannelFileReportAndLauncher) {
  MakeLauncher();
  WriteFileBytes(Game() / "union.db", "[UNION]\r\nAPPID=1\r\nID=1");  // the game's own copy
  WriteFileBytes(setup_.executableFolder / "install.ini",
                 "[INSTALL]\r\nDESKTOP=\xE3\x80\x8A\xE6\xB8\xB8\xE6\x88\x8F\xE3\x80\x8B.lnk");
  Make().OnDownloadFinished("游戏");
  EXPECT_EQ(ReadFileBytes(Game() / "union.db"), "[UNION]\r\nAPPID=10000001\r\nID=17");
  EXPECT_EQ(events_, (std::vector<std::pair<std::string, int>>{{"finish", 100}}));
  const fs::path entry = *setup_.desktopFolder / "《游戏》.desktop";
  ASSERT_TRUE(fs::exists(entry));
  const std::string text = ReadFileBytes(entry);
  EXPECT_NE(text.find("Path=" + Game().string()), std::string::npos) << text;
  EXPECT_NE(text.find((Game() / "GameLauncher.exe").string()), std::string::npos) << text;
  EXPECT_NE(text.find("Comment=\xE5\x90\xAF\xE5\x8A\xA8\xE6\xB8\xB8\xE6\x88\x8F"),
            std::string::npos);
  // Nothing is started at completion.
  EXPECT_FALSE(fs::exists(Sandbox() / "started.txt"));
}

TEST_F(CompletionTest, StartGameStartsTheLauncherInTheWorkingFolderAndReports) {
  MakeLauncher();
  WriteFileBytes(setup_.executableFolder / "install.ini", "[INSTALL]\r\n");  // no DESKTOP key
  const InstallOutcome outcome = Make().InstallGame(true, "游戏");
  EXPECT_EQ(outcome.kind, InstallKind::kLauncher);
  EXPECT_TRUE(outcome.started);
  EXPECT_EQ(outcome.shortcut, *setup_.desktopFolder / "start.desktop");
  ASSERT_TRUE(WaitFor([&] { return fs::exists(Sandbox() / "started.txt"); }, 5s));
  EXPECT_EQ(ReadFileBytes(Sandbox() / "started.txt"), setup_.workingFolder.string() + "\n");
  EXPECT_EQ(events_, (std::vector<std::pair<std::string, int>>{{"launch", 100}}));
}

TEST_F(CompletionTest, WithoutInstallIniTheInstallerIsChosenAndNoLauncherPlaced) {
  MakeLauncher("setup.exe");
  const InstallOutcome outcome = Make().InstallGame(true, "游戏");
  EXPECT_EQ(outcome.kind, InstallKind::kInstaller);
  EXPECT_EQ(outcome.target, Game() / "setup.exe");
  EXPECT_FALSE(outcome.shortcut.has_value());
  EXPECT_TRUE(fs::is_empty(*setup_.desktopFolder));
  EXPECT_TRUE(WaitFor([&] { return fs::exists(Sandbox() / "started.txt"); }, 5s));
}

TEST_F(CompletionTest, MissingGameOnlyLogsAndNeitherStartsNorReports) {
  WriteFileBytes(setup_.executableFolder / "install.ini", "[INSTALL]\r\nDESKTOP=x.lnk");
  const InstallOutcome outcome = Make().InstallGame(true, "游戏");
  EXPECT_EQ(outcome.kind, InstallKind::kGameMissing);
  EXPECT_TRUE(events_.empty());
  EXPECT_NE(ReadFileBytes(log_->Path()).find("Install Button ClickINVALID_FILE_ATTRIBUTES\r\n"),
            std::string::npos);
}

TEST_F(CompletionTest, ALauncherNameInGbkIsReadAsChinese) {
  WriteFileBytes(setup_.executableFolder / "install.ini",
                 "[INSTALL]\r\nDESKTOP=\xCE\xD2\xB5\xC4\xD3\xCE\xCF\xB7.lnk\r\n");
  EXPECT_EQ(LauncherFileName(setup_.executableFolder), fs::path("我的游戏.desktop"));
}

TEST_F(CompletionTest, LauncherIsStillStartedWithoutADesktop) {
  MakeLauncher();
  WriteFileBytes(setup_.executableFolder / "install.ini", "[INSTALL]\r\nDESKTOP=x.lnk");
  setup_.desktopFolder.reset();
  const InstallOutcome outcome = Make().InstallGame(true, "游戏");
  EXPECT_FALSE(outcome.shortcut.has_value());
  EXPECT_TRUE(outcome.started);
}

TEST_F(CompletionTest, SingleFileTorrentGoesToTheDefaultHandler) {
  WriteFileBytes(setup_.downloadFolder / "manual.pdf", "%PDF");
  // A stand-in desktop handler on PATH records what it was asked to open.
  const fs::path bin = Sandbox() / "bin";
  WriteFileBytes(bin / "xdg-open",
                 "#!/bin/sh\necho \"$1\" > '" + (Sandbox() / "opened.txt").string() + "'\n");
  ::chmod((bin / "xdg-open").c_str(), 0755);
  const std::string oldPath = std::getenv("PATH");
  ::setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
  const InstallOutcome outcome = Make().InstallGame(true, "manual.pdf");
  ::setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(outcome.kind, InstallKind::kSingleFile);
  ASSERT_TRUE(WaitFor([&] { return fs::exists(Sandbox() / "opened.txt"); }, 5s));
  EXPECT_EQ(ReadFileBytes(Sandbox() / "opened.txt"),
            (setup_.downloadFolder / "manual.pdf").string() + "\n");
  EXPECT_EQ(events_.size(), 1u);
}

// The game's own union.db belongs to the torrent: it is handed over to be
// moved aside before the channel's copy takes its place, and stays when that
// cannot be done.
TEST_F(CompletionTest, TheGamesOwnChannelFileIsFreedBeforeTheCopyOrKept) {
  const std::string own = "[UNION]\r\nAPPID=1\r\nID=1";
  for (const bool movable : {true, false}) {
    SCOPED_TRACE(movable ? "moved aside" : "cannot be moved");
    fs::remove_all(setup_.downloadFolder);
    events_.clear();
    WriteFileBytes(Game() / "union.db", own);
    std::vector<std::pair<std::string, std::string>> asked;
    std::string seenAtTheCall;
    setup_.freeTorrentPath = [&](const std::string& path, const std::string& aside) {
      asked.emplace_back(path, aside);
      seenAtTheCall = ReadFileBytes(setup_.downloadFolder / path);
      if (!movable) return false;
      fs::rename(setup_.downloadFolder / path, setup_.downloadFolder / aside);
      return true;
    };
    Make().OnDownloadFinished("游戏");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, "游戏/union.db");
    EXPECT_EQ(fs::path(asked[0].second).parent_path(), fs::path("游戏"));
    EXPECT_NE(asked[0].second, asked[0].first);
    EXPECT_EQ(seenAtTheCall, own);
    EXPECT_EQ(ReadFileBytes(Game() / "union.db"),
              movable ? "[UNION]\r\nAPPID=10000001\r\nID=17" : own);
    if (movable) {
      EXPECT_EQ(ReadFileBytes(setup_.downloadFolder / asked[0].second), own);
    }
    EXPECT_EQ(events_, (std::vector<std::pair<std::string, int>>{{"finish", 100}}));
  }
}

// Torrents made by common tools carry no execute attribute, so the launch
// target arrives as a plain file; a program of this platform must still start.
TEST_F(CompletionTest, LaunchTargetGetsExecuteBitsOnlyWhenItIsAProgramOfThisPlatform) {
  struct Content {
    const char* what;
    std::string bytes;
    bool program;
  };
  const std::vector<Content> contents = {
      {"shell script", "#!/bin/sh\necho started\n", true},
      {"ELF program", std::string("\177ELF\x02\x01\x01\0", 8) + std::string(56, '\0'), true},
      {"Windows program", std::string("MZ\x90\0\x03\0\0\0", 8), false},
      {"text", "#not a script\n", false},
      {"empty", "", false},
  };
  struct Situation {
    const char* what;
    bool installIni;
    const char* torrentName;
    const char* target;  // relative to the download folder
  };
  const Situation situations[] = {
      {"launcher", true, "游戏", "游戏/GameLauncher.exe"},
      {"installer", false, "游戏", "游戏/setup.exe"},
      {"single file", false, "game.run", "game.run"},
  };
  const auto mode = [](const fs::path& file) {
    return fs::status(file).permissions() & fs::perms::mask;
  };
  const fs::perms plain = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                          fs::perms::others_read;
  const fs::perms executable =
      plain | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  for (const Situation& situation : situations) {
    for (const Content& content : contents) {
      SCOPED_TRACE(std::string(situation.what) + ", " + content.what);
      fs::remove_all(setup_.downloadFolder);
      fs::remove(setup_.executableFolder / "install.ini");
      if (situation.installIni)
        WriteFileBytes(setup_.executableFolder / "install.ini", "[INSTALL]\r\nDESKTOP=x.lnk");
      const fs::path target = setup_.downloadFolder / situation.target;
      WriteFileBytes(target, content.bytes);
      // Other files of the game, programs among them, keep their mode.
      std::vector<fs::path> others;
      if (fs::path(situation.target).has_parent_path()) {
        others = {Game() / "readme.txt", Game() / "bin" / "helper", Game() / "union.db"};
        WriteFileBytes(others[0], "read me");
        WriteFileBytes(others[1], "#!/bin/sh\n");
        WriteFileBytes(others[2], "[UNION]\r\nAPPID=1\r\nID=1");
      }
      for (const fs::path& file : others) fs::permissions(file, plain);
      fs::permissions(target, plain);

      Make().OnDownloadFinished(situation.torrentName);

      EXPECT_EQ(mode(target), content.program ? executable : plain);
      for (const fs::path& file : others) EXPECT_EQ(mode(file), plain) << file;
    }
  }
  // A target that is already executable for its owner only stays as it was
  // for the others: execute follows read, nothing more is granted.
  fs::remove_all(setup_.downloadFolder);
  WriteFileBytes(setup_.executableFolder / "install.ini", "[INSTALL]\r\nDESKTOP=x.lnk");
  WriteFileBytes(Game() / "GameLauncher.exe", "#!/bin/sh\n");
  fs::permissions(Game() / "GameLauncher.exe", fs::perms::owner_read | fs::perms::owner_write);
  Make().OnDownloadFinished("游戏");
  EXPECT_EQ(mode(Game() / "GameLauncher.exe"),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);
}

}  // namespace
