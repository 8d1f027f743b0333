// The folder rules where folders are drive paths written with backslashes.
#include <gtest/gtest.h>

#include "ui/folder/folder_rules.h"
#include "ui/folder/tests/old_folder_check.h"

namespace {

TEST(DefaultFolderOn, IsTheDriveWithGameDownloadInTheSystemsSpelling) {
  EXPECT_EQ(folder::DefaultFolderOn("D:"), "D:\\GameDownload");
  EXPECT_EQ(folder::DefaultFolderOn("C:\\"), "C:\\GameDownload");
  EXPECT_EQ(folder::DefaultFolderOn("E:/"), "E:\\GameDownload");
  EXPECT_EQ(folder::DefaultFolderOn(""), "\\GameDownload");  // no drive had room
}

TEST(OldDownloadFolder, OnlyTheTorrentsOwnFolderInsideTheSavedOne) {
  const OldFolderCase cases[] = {
      {"D:\\Games", "DemoGame", "D:\\Games\\DemoGame"},
      {"D:\\游戏", "客户端", "D:\\游戏\\客户端"},
      {"D:\\", "DemoGame", "D:\\DemoGame"},  // a drive root chosen in the dialog
      {"D:\\Games", "", nullptr},            // name unknown: never the saved folder itself
      {"D:\\Games", ".", nullptr},
      {"D:\\Games", "..", nullptr},
      {"D:\\Games", "..\\Windows", nullptr},  // a name cannot climb out
      {"D:\\Games", "a\\b", nullptr},
      {"D:\\Games", "a/b", nullptr},
      {"D:\\Games", "C:DemoGame", nullptr},  // a drive of its own
      {"D:\\Games", "\\DemoGame", nullptr},
      {"\\Games", "DemoGame", nullptr},  // no drive
      {"Games", "DemoGame", nullptr},
      {"", "DemoGame", nullptr},
  };
  ExpectOldDownloadFolders(cases);
}

}  // namespace
