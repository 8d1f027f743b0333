// The folder rules where folders are drive paths written with backslashes.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "base/core/utf8_path.h"
#include "ui/folder/folder_rules.h"

namespace {

namespace fs = std::filesystem;

TEST(DefaultFolderOn, IsTheDriveWithGameDownloadInTheSystemsSpelling) {
  EXPECT_EQ(folder::DefaultFolderOn("D:"), "D:\\GameDownload");
  EXPECT_EQ(folder::DefaultFolderOn("C:\\"), "C:\\GameDownload");
  EXPECT_EQ(folder::DefaultFolderOn("E:/"), "E:\\GameDownload");
  EXPECT_EQ(folder::DefaultFolderOn(""), "\\GameDownload");  // no drive had room
}

TEST(OldDownloadFolder, OnlyTheTorrentsOwnFolderInsideTheSavedOne) {
  struct Case {
    const char* saved;
    const char* name;
    const char* expected;  // null: nothing may be deleted
  } cases[] = {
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
  for (const Case& c : cases) {
    std::optional<fs::path> old = folder::OldDownloadFolder(c.saved, c.name);
    if (c.expected) {
      ASSERT_TRUE(old) << c.name;
      EXPECT_EQ(PathToUtf8(*old), c.expected);
    } else {
      EXPECT_FALSE(old) << c.name;
    }
  }
}

}  // namespace
