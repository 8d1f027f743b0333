// The download folder where access is the mode bits and the C library's
// locale decides what counts as blank.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <string>

#include "tests/support/unprivileged.h"
#include "ui/folder/tests/download_folder_fixture.h"

namespace {

namespace fs = std::filesystem;
using folder::CDownloadFolder;
using folder::ToText;
using folder_test::DownloadFolderTest;

// A second CDownloadFolder on the same dl.ini plays the next run; the name mixes Chinese
// characters with an inner ASCII space and must come back unchanged.
TEST_F(DownloadFolderTest, SavedFolderRoundTripsNonAsciiNames) {
  folder_->SetFolder(ToText(data_ / "游戏 下载"));
  ASSERT_TRUE(folder_->CheckDiskSpace());
  ASSERT_TRUE(folder_->SaveFolder());
  CDownloadFolder nextRun(host_, settingsFile_, Probe());
  ASSERT_TRUE(nextRun.LoadSavedFolder());
  EXPECT_EQ(nextRun.Folder(), ToText(data_ / "游戏 下载"));
}

// U+3000 between two words is kept; only blanks at the ends of a name are refused.
TEST_F(DownloadFolderTest, AnIdeographicSpaceInsideANameIsKept) {
  folder_->SetFolder(ToText(data_) + "/inner\u3000space");
  ASSERT_TRUE(folder_->CheckDiskSpace() && folder_->SaveFolder());
  CDownloadFolder nextRun(host_, settingsFile_, Probe());
  ASSERT_TRUE(nextRun.LoadSavedFolder());
  EXPECT_EQ(nextRun.Folder(), ToText(data_) + "/inner\u3000space");
}

// The locale the downloader runs in decides what the reader trims; the check
// must refuse the same names in any of them.
TEST_F(DownloadFolderTest, RefusalOfBlankEndsHoldsInAUtf8Locale) {
  // The locale name is copied into a string because the pointer setlocale returns can be
  // overwritten by the next call; it is restored at the end so later tests keep their locale.
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  folder_->SetFolder(ToText(data_) + "/ideographic\u3000");
  EXPECT_FALSE(folder_->CheckDiskSpace());
  folder_->SetFolder(ToText(data_) + "/fine\u3000name");
  // The flag is set again so the second check runs on the new name, whatever the refused check
  // left behind.
  folder_->SetNeedsSpaceCheck(1);
  EXPECT_TRUE(folder_->CheckDiskSpace() && folder_->SaveFolder());
  CDownloadFolder nextRun(host_, settingsFile_, Probe());
  ASSERT_TRUE(nextRun.LoadSavedFolder());
  EXPECT_EQ(nextRun.Folder(), ToText(data_) + "/fine\u3000name");
  std::setlocale(LC_CTYPE, previous.c_str());
}

TEST_F(DownloadFolderTest, SpaceCheckRefusesAFolderWeCannotWrite) {
  const fs::path locked = data_ / "locked";
  fs::create_directories(locked);
  testing_support::OpenForOthers(Sandbox());
  testing_support::OpenForOthers(data_);
  // Others may read and search locked but not write to it, so the unprivileged run can reach it
  // yet cannot create GameDownload inside it; the check must refuse with exactly one warning and
  // leave the flag at 1.
  fs::permissions(locked, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  folder_->SetFolder(ToText(locked / "GameDownload"));
  EXPECT_TRUE(testing_support::RunUnprivileged([&] {
    return !folder_->CheckDiskSpace() && host_.warnings.size() == 1 &&
           host_.warnings[0].text == "您所选择的目录无法写入." &&
           host_.warnings[0].caption == "警告" && folder_->NeedsSpaceCheck() == 1;
  }));
}

}  // namespace
