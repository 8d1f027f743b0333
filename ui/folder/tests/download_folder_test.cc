/*
 * Tests CDownloadFolder against the fixture's two sandbox file systems and FakeFolderHost: the
 * default folder chosen by free space, browsing, the space check, saving to and loading from
 * dl.ini, and confirming a change of folder. Start() chains CheckDiskSpace, ConfirmFolderChange
 * and SaveFolder with &&, so a refusal in one step skips the rest. NeedsSpaceCheck() tells whether
 * the next start checks the room again. A second CDownloadFolder on the same settings file plays
 * the downloader's next run.
 */
#include "ui/folder/download_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/system/ini_file.h"
#include "ui/folder/folder_rules.h"
#include "ui/folder/tests/download_folder_fixture.h"
#include "ui/texts/bramble_texts.h"

namespace {

namespace fs = std::filesystem;
using folder::CDownloadFolder;
using folder::ToPath;
using folder::ToText;
using folder_test::DownloadFolderTest;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// Both drives have kRoom free, so data, the further fixed drive, is preferred over home; the
// choice is shown once in txtPath.
TEST_F(DownloadFolderTest, FirstRunProposesTheOtherDriveWithRoom) {
  folder_->ChooseDefaultFolder();
  EXPECT_EQ(folder_->Folder(), ToText(data_ / "GameDownload"));
  EXPECT_EQ(host_.shownPaths, std::vector<std::string>{folder_->Folder()});
  EXPECT_EQ(folder_->NeedsSpaceCheck(), 1);  // the start checks again
}

// The room needed is 1.2 times TotalSize, so for the fake's size of 1000 it is 1200; 100 bytes on
// data is too little, which leaves home.
TEST_F(DownloadFolderTest, FirstRunFallsBackToTheFirstDrive) {
  free_[data_] = 100;
  folder_->ChooseDefaultFolder();
  EXPECT_EQ(folder_->Folder(), ToText(home_ / "GameDownload"));
}

TEST_F(DownloadFolderTest, NoRoomAnywhereRefusesTheStartUntilAFolderWithRoomIsPicked) {
  host_.totalSize = 3000000000LL;
  // 3000000000 bytes of content need 3600000000 of room, and the comparison is strict, so neither
  // drive qualifies and the name is put on no drive root at all.
  free_[home_] = 3600000000ULL;  // exactly the required space is not enough
  free_[data_] = 10;
  folder_->ChooseDefaultFolder();
  EXPECT_EQ(folder_->Folder(), folder::DefaultFolderOn(""));

  EXPECT_FALSE(Start());
  ASSERT_EQ(host_.warnings.size(), 1u);
  EXPECT_EQ(host_.warnings[0].text, "您所选择的磁盘空间不足.");
  EXPECT_EQ(host_.warnings[0].caption, "警告");
  EXPECT_EQ(folder_->NeedsSpaceCheck(), 1);
  // A refused start writes no dl.ini.
  EXPECT_FALSE(fs::exists(settingsFile_));

  // One byte over the required room is enough.
  free_[home_] = 3600000001ULL;
  host_.folderChoice = ToText(home_ / "Games");
  folder_->BrowseFolder();
  EXPECT_EQ(host_.dialogTitles, std::vector<std::string>{"请选择要存储的目录"});
  EXPECT_EQ(host_.dialogStarts,
            std::vector<std::string>{folder::DefaultFolderOn("")});  // opens near it
  EXPECT_TRUE(Start());
  EXPECT_EQ(folder_->NeedsSpaceCheck(), 0);
  // No dl.ini exists yet, so there is no earlier folder whose content the change would delete.
  EXPECT_TRUE(host_.questions.empty());  // nothing was saved before: no question
  EXPECT_EQ(SavedFolder(), ToText(home_ / "Games"));
}

TEST_F(DownloadFolderTest, StartWritesDlIni) {
  folder_->ChooseDefaultFolder();
  ASSERT_TRUE(Start());
  // The profile writer emits the section header and the key line, each ended by CR LF.
  EXPECT_EQ(ReadFileBytes(settingsFile_),
            "[DOWNLOAD]\r\nPATH=" + ToText(data_ / "GameDownload") + "\r\n");
  EXPECT_EQ(folder_->ReadSavedFolder(), ToText(data_ / "GameDownload"));
}

TEST_F(DownloadFolderTest, SavingFailsWhenDlIniCannotBeWritten) {
  // A regular file stands where the directory holding dl.ini would be, so the write fails, and the
  // Outcome's message names the path it could not write.
  WriteFileBytes(Sandbox() / "blocker", "a file where a folder should be");
  CDownloadFolder blocked(host_, Sandbox() / "blocker" / "dl.ini", Probe());
  blocked.SetFolder(ToText(data_));
  const Outcome saved = blocked.SaveFolder();
  EXPECT_FALSE(saved.ok());
  EXPECT_NE(saved.message().find(ToText(Sandbox() / "blocker" / "dl.ini")), std::string::npos)
      << saved.message();
}

TEST_F(DownloadFolderTest, SavedFolderIsTrustedWithoutASpaceCheck) {
  WriteSavedFolder(data_ / "Games");
  // No room at all, yet the loaded folder clears the flag, so Start skips the space check; nothing
  // is asked or deleted because the folder did not change.
  free_[data_] = 0;
  ASSERT_TRUE(folder_->LoadSavedFolder());
  EXPECT_EQ(folder_->Folder(), ToText(data_ / "Games"));
  EXPECT_EQ(host_.shownPaths, std::vector<std::string>{ToText(data_ / "Games")});
  EXPECT_EQ(folder_->NeedsSpaceCheck(), 0);
  EXPECT_TRUE(Start());
  EXPECT_TRUE(host_.warnings.empty());
  EXPECT_TRUE(host_.questions.empty());
  EXPECT_EQ(host_.resumeDeletions, 0);
}

TEST_F(DownloadFolderTest, ResumeDataWithoutDlIniRefusesTheStartUntilAFolderIsPicked) {
  // In turn: no dl.ini at all (the empty content writes nothing on the first pass), an empty PATH,
  // and PATH in a different section; each leaves no folder, the flag at 1, and a check that
  // refuses.
  for (const char* content : {"", "[DOWNLOAD]\r\nPATH=\r\n", "[OTHER]\r\nPATH=/x\r\n"}) {
    if (*content) WriteFileBytes(settingsFile_, content);
    CDownloadFolder folder(host_, settingsFile_, Probe());
    EXPECT_FALSE(folder.LoadSavedFolder()) << content;
    EXPECT_EQ(folder.Folder(), "");
    EXPECT_EQ(folder.NeedsSpaceCheck(), 1);
    EXPECT_FALSE(folder.CheckDiskSpace());
  }
  EXPECT_TRUE(host_.shownPaths.empty());  // txtPath keeps the layout's text
  host_.folderChoice = ToText(data_ / "Picked");
  // After a failed load, a folder picked in the dialog passes the check, since data has room.
  EXPECT_FALSE(folder_->LoadSavedFolder());
  folder_->BrowseFolder();
  EXPECT_TRUE(folder_->CheckDiskSpace());
}

TEST_F(DownloadFolderTest, BrowsingChangesOnlyWhatItShould) {
  folder_->SetFolder("/before");
  folder_->SetNeedsSpaceCheck(0);
  // An empty optional is how the fake reports a cancelled dialog.
  host_.folderChoice.reset();  // cancelled
  folder_->BrowseFolder();
  EXPECT_EQ(folder_->Folder(), "/before");

  host_.folderChoice = ToText(data_ / "x");
  host_.hasPathField = false;  // a layout without txtPath
  // With a choice but no txtPath, the folder stays as it was.
  folder_->BrowseFolder();
  EXPECT_EQ(folder_->Folder(), "/before");

  host_.hasPathField = true;
  folder_->BrowseFolder();
  EXPECT_EQ(folder_->Folder(), ToText(data_ / "x"));
  EXPECT_EQ(host_.shownPaths.back(), ToText(data_ / "x"));
  EXPECT_EQ(folder_->NeedsSpaceCheck(), 0);  // browsing leaves the flag alone
}

TEST_F(DownloadFolderTest, SpaceCheckRefusesFoldersWithoutADrive) {
  // None of these lies under a sandbox root, so the probe gives no disk space and the refusal is
  // the no-space text, not the unwritable one.
  for (const char* text : {"", "G", "relative/GameDownload", "/nowhere/known"}) {
    folder_->SetFolder(text);
    folder_->SetNeedsSpaceCheck(1);
    EXPECT_FALSE(folder_->CheckDiskSpace()) << text;
    EXPECT_EQ(host_.warnings.back().text, texts::kNoSpaceText);
  }
}

TEST_F(DownloadFolderTest, SpaceCheckRefusesAFolderDlIniCannotHold) {
  // Read back, "<data>/x" would be taken for the saved folder and its
  // DemoGame deleted on the next move.
  folder_->SetFolder(ToText(data_ / "x\nother"));
  EXPECT_FALSE(folder_->CheckDiskSpace());
  // The newline refusal uses the unwritable text even though data has room.
  EXPECT_EQ(host_.warnings.back().text, texts::kNotWritableText);
  EXPECT_FALSE(fs::exists(settingsFile_));
}

// dl.ini values are read back trimmed (and an ideographic space counts as
// blank in the player's UTF-8 locale, whatever the locale here): a folder is
// either saved so that the next run reads exactly it back, or refused before
// anything is written.
TEST_F(DownloadFolderTest, SavedFolderReadsBackExactlyOrIsRefused) {
  struct Case {
    std::string name;
    // Set for names whose dl.ini value would not read back the same: trailing blanks are trimmed,
    // and a carriage return breaks the line.
    bool refused;
  } cases[] = {
      {"Games", false},
      {"two words", false},
      {"trailing space ", true},
      {"trailing tab\t", true},
      {"ideographic space\u3000", true},
      {"carriage\rreturn", true},
  };
  for (const Case& c : cases) {
    const std::string folder = ToText(data_) + "/" + c.name;
    // Each case starts without dl.ini or warnings, so ConfirmFolderChange has no earlier folder to
    // ask about, and the checks below see only this case's effects.
    fs::remove(settingsFile_);
    host_.warnings.clear();
    folder_->SetFolder(folder);
    folder_->SetNeedsSpaceCheck(1);
    const bool started = Start();
    if (c.refused) {
      EXPECT_FALSE(started) << ToPath(c.name);
      ASSERT_FALSE(host_.warnings.empty()) << ToPath(c.name);
      EXPECT_EQ(host_.warnings.back().text, texts::kNotWritableText);
      EXPECT_FALSE(fs::exists(settingsFile_)) << ToPath(c.name);
      continue;
    }
    ASSERT_TRUE(started) << ToPath(c.name);
    CDownloadFolder nextRun(host_, settingsFile_, Probe());
    ASSERT_TRUE(nextRun.LoadSavedFolder()) << ToPath(c.name);
    EXPECT_EQ(nextRun.Folder(), folder) << ToPath(c.name);
  }
}

// The saved text equals the current one, so no question is shown.
TEST_F(DownloadFolderTest, SameSavedFolderStartsWithoutAQuestion) {
  WriteSavedFolder(data_ / "Games");
  folder_->SetFolder(ToText(data_ / "Games"));
  EXPECT_TRUE(folder_->ConfirmFolderChange());
  EXPECT_TRUE(host_.questions.empty());
}

TEST_F(DownloadFolderTest, ChangedFolderAsksAndCancelChangesNothing) {
  const fs::path old = PlantOldDownload(data_ / "Games");
  WriteSavedFolder(data_ / "Games");
  const std::string iniBefore = ReadFileBytes(settingsFile_);
  folder_->SetFolder(ToText(data_ / "games"));  // the texts differ in case only: still a change
  host_.answerOk = false;
  // The refused answer leaves the old download, the resume file and the dl.ini bytes untouched.
  EXPECT_FALSE(folder_->ConfirmFolderChange());
  ASSERT_EQ(host_.questions.size(), 1u);
  EXPECT_EQ(host_.questions[0].text,
            "您的下载位置发生了变化，如果继续进行下载的话，已经下载的内容将会被全删除.\n\n"
            "您是否要继续?");
  EXPECT_EQ(host_.questions[0].caption, "游戏下载器");
  EXPECT_TRUE(fs::exists(old / "game.bin"));
  EXPECT_TRUE(fs::exists(host_.resumeFile));
  EXPECT_EQ(ReadFileBytes(settingsFile_), iniBefore);
}

TEST_F(DownloadFolderTest, ConfirmedChangeDeletesOnlyTheOldTorrentFolderAndResumeData) {
  const fs::path old = PlantOldDownload(data_ / "Games");
  WriteSavedFolder(data_ / "Games");
  folder_->SetFolder(ToText(home_ / "NewPlace"));
  folder_->SetNeedsSpaceCheck(0);  // a trusted saved folder, then browsed away
  // Confirming deletes <saved>/<TorrentName> and asks the host to delete the resume data once; it
  // also writes the new folder to dl.ini, without SaveFolder.
  EXPECT_TRUE(folder_->ConfirmFolderChange());
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(data_ / "Games" / "notes.txt"));  // the saved folder itself stays
  EXPECT_FALSE(fs::exists(host_.resumeFile));
  EXPECT_EQ(host_.resumeDeletions, 1);
  EXPECT_EQ(SavedFolder(), ToText(home_ / "NewPlace"));
  EXPECT_EQ(folder_->NeedsSpaceCheck(), 0);
  EXPECT_TRUE(host_.warnings.empty());
}

TEST_F(DownloadFolderTest, ConfirmedChangeToAFolderWithoutRoomDeletesNothing) {
  const fs::path old = PlantOldDownload(data_ / "Games");
  WriteSavedFolder(data_ / "Games");
  // With only 5 bytes on home, the yes answer is followed by a space check even though the flag
  // was 0.
  free_[home_] = 5;
  folder_->SetFolder(ToText(home_ / "NewPlace"));
  folder_->SetNeedsSpaceCheck(0);
  // That check refuses with the no-space text before any deletion, leaves dl.ini pointing at Games
  // and sets the flag back to 1.
  EXPECT_FALSE(folder_->ConfirmFolderChange());
  EXPECT_EQ(host_.questions.size(), 1u);
  ASSERT_EQ(host_.warnings.size(), 1u);
  EXPECT_EQ(host_.warnings[0].text, texts::kNoSpaceText);
  EXPECT_TRUE(fs::exists(old / "game.bin"));
  EXPECT_TRUE(fs::exists(host_.resumeFile));
  EXPECT_EQ(SavedFolder(), ToText(data_ / "Games"));
  EXPECT_EQ(folder_->NeedsSpaceCheck(), 1);
}

TEST_F(DownloadFolderTest, WithoutAUsableTorrentNameNothingIsDeleted) {
  // An empty name, ".." or "." would make <saved>/<name> the saved folder itself or its parent, so
  // nothing is deleted, while the resume data is still deleted on each pass.
  for (const char* name : {"", "..", "."}) {
    PlantOldDownload(data_ / "Games");
    WriteSavedFolder(data_ / "Games");
    host_.torrentName = name;
    folder_->SetFolder(ToText(home_ / "NewPlace"));
    EXPECT_TRUE(folder_->ConfirmFolderChange());
    EXPECT_TRUE(fs::exists(data_ / "Games" / "DemoGame" / "game.bin"));
    EXPECT_TRUE(fs::exists(data_ / "Games" / "notes.txt"));
  }
  EXPECT_EQ(host_.resumeDeletions, 3);  // the new start begins from nothing all the same
}

TEST_F(DownloadFolderTest, RunWithoutResumeDataButWithASavedFolderAsksAtTheStart) {
  // The folder saved by an earlier run differs from the chosen default, so the start asks once,
  // deletes Earlier/DemoGame and saves data/GameDownload.
  const fs::path old = PlantOldDownload(home_ / "Earlier");
  WriteSavedFolder(home_ / "Earlier");
  folder_->ChooseDefaultFolder();  // data/GameDownload
  EXPECT_TRUE(Start());
  EXPECT_EQ(host_.questions.size(), 1u);
  EXPECT_FALSE(fs::exists(old));
  EXPECT_EQ(SavedFolder(), ToText(data_ / "GameDownload"));
}

}  // namespace
