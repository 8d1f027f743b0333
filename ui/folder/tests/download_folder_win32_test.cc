// The download folder where dl.ini is a profile file in the ANSI code page.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "base/core/utf8_path.h"
#include "ui/folder/tests/download_folder_fixture.h"
#include "ui/texts/bramble_texts.h"

namespace {

using folder::CDownloadFolder;
using folder::ToText;
using folder_test::DownloadFolderTest;

// dl.ini is written in the ANSI code page: a Chinese folder round-trips on a
// system whose code page is GBK and is refused before anything is written on
// one whose code page lacks the characters.
TEST_F(DownloadFolderTest, AChineseFolderRoundTripsWhereTheCodePageHoldsIt) {
  constexpr UINT kGbk = 936;
  const std::string folder = ToText(data_ / PathFromUtf8("游戏 下载"));
  folder_->SetFolder(folder);
  if (::GetACP() != kGbk) {
    EXPECT_FALSE(folder_->CheckDiskSpace());
    ASSERT_EQ(host_.warnings.size(), 1u);
    EXPECT_EQ(host_.warnings[0].text, texts::kNotWritableText);
    EXPECT_FALSE(std::filesystem::exists(settingsFile_));
    return;
  }
  ASSERT_TRUE(folder_->CheckDiskSpace());
  ASSERT_TRUE(folder_->SaveFolder());
  CDownloadFolder nextRun(host_, settingsFile_, Probe());
  ASSERT_TRUE(nextRun.LoadSavedFolder());
  EXPECT_EQ(nextRun.Folder(), folder);
}

}  // namespace
