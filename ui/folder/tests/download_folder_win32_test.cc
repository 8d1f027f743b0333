// The download folder where dl.ini is a profile file in the ANSI code page.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/core/utf8_path.h"
#include "base/util/disk_space.h"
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

// Drives as Windows names them, each with the room a case gives it.
DiskProbe DriveLetters(std::uint64_t roomOnC, std::uint64_t roomOnD, CLogFile* log) {
  DiskProbe probe;
  probe.log = log;
  probe.drives = [] {
    return std::vector<DriveRoot>{{PathFromUtf8("C:"), DriveKind::kFixed},
                                  {PathFromUtf8("D:"), DriveKind::kFixed}};
  };
  probe.space = [roomOnC, roomOnD](const std::filesystem::path& path) {
    const std::uint64_t room = PathToUtf8(path).rfind("C:", 0) == 0 ? roomOnC : roomOnD;
    return std::optional<DiskSpace>(DiskSpace{room, room, room});
  };
  return probe;
}

TEST_F(DownloadFolderTest, TheDefaultFolderIsWrittenAsWindowsWritesIt) {
  constexpr std::uint64_t kRoom = 1ULL << 40;
  const struct {
    const char* what;
    std::uint64_t roomOnC, roomOnD;
    const char* folder;
  } cases[] = {
      {"both drives have room", kRoom, kRoom, "D:\\GameDownload"},
      {"only the system drive", kRoom, 10, "C:\\GameDownload"},
      {"no drive has room", 10, 10, "\\GameDownload"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host_.totalSize = 1000;
    host_.shownPaths.clear();
    CDownloadFolder folder(host_, settingsFile_, DriveLetters(c.roomOnC, c.roomOnD, log_.get()));
    folder.ChooseDefaultFolder();
    EXPECT_EQ(folder.Folder(), c.folder);
    EXPECT_EQ(host_.shownPaths, std::vector<std::string>{c.folder});
  }
}

}  // namespace
