// Drive letters: the fake machines follow the examples the drive choice was
// made for (a system drive C:, a DVD drive, a second fixed disk), then the
// real drive list and free space of the machine (Wine's C: and Z:).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/core/text.h"
#include "base/core/utf8_path.h"
#include "base/util/disk_space.h"
#include "base/util/tests/fake_drives.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kRequired = 3'600'000'000;

using testing_support::FakeDrive;
using testing_support::Free;

// A path is on the drive its first two characters name.
bool OnDriveLetter(const fs::path& path, const fs::path& root) {
  return path.native().substr(0, 2) == root.native();
}

class DiskSpaceWin32Test : public testing_support::FakeDrivesTest {
 protected:
  DiskSpaceWin32Test() : FakeDrivesTest(OnDriveLetter) {}
};

TEST_F(DiskSpaceWin32Test, TheDriveIsNamedByLetterAndColon) {
  struct Case {
    const char* what;
    std::vector<FakeDrive> drives;
    const wchar_t* chosen;  // null: none
    std::vector<std::string> logged;
  } cases[] = {
      {"system drive with room and a DVD drive",
       {{L"C:", DriveKind::kFixed, Free(kRequired + 1)},
        {L"D:", DriveKind::kOptical, Free(kRequired * 2)}},
       L"C:",
       {}},
      {"system drive without room and a DVD drive",
       {{L"C:", DriveKind::kFixed, Free(kRequired)},
        {L"D:", DriveKind::kOptical, Free(kRequired * 2)}},
       nullptr,
       {}},
      {"C: and E: both with room",
       {{L"C:", DriveKind::kFixed, Free(kRequired * 9)},
        {L"D:", DriveKind::kRemovable, Free(kRequired * 9)},
        {L"E:", DriveKind::kFixed, DiskSpace{kRequired + 1, 9000000000, 4000000000}},
        {L"F:", DriveKind::kFixed, Free(kRequired * 9)}},
       L"E:",
       {"Disk:E:\tFree:3600000001,\tTotal:9000000000,\tTotalFree:4000000000\r"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenLog();
    const std::optional<fs::path> chosen = FindDriveWithSpace(kRequired, Machine(c.drives));
    EXPECT_EQ(chosen, c.chosen ? std::optional<fs::path>(c.chosen) : std::nullopt);
    EXPECT_EQ(LogLines(), c.logged);
  }
}

TEST_F(DiskSpaceWin32Test, HasFreeSpaceAsksTheDriveOfThePath) {
  const DiskProbe probe =
      Machine({{L"C:", DriveKind::kFixed, Free(1000)}, {L"D:", DriveKind::kFixed, std::nullopt}});
  struct Case {
    const char* path;
    std::uint64_t required;
    bool expected;
  } cases[] = {
      {"C", 0, false},                                // shorter than two characters
      {"C:\\GameDownload", 999, true},                //
      {"C:/GameDownload", 999, true},                 //
      {"C:\\\xE6\xB8\xB8\xE6\x88\x8F", 999, true},    // a Chinese folder name
      {"C:\\GameDownload", 1000, false},              // exactly as many bytes as required
      {"D:\\GameDownload", 0, false},                 // space cannot be read
      {"\\GameDownload", 0, false},                   // no drive had room: no drive at all
      {"GameDownload", 0, false},                     //
      {"\\\\server\\share\\GameDownload", 0, false},  // no drive letter
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HasFreeSpace(c.required, c.path, probe), c.expected) << c.path << " " << c.required;
  }
}

TEST_F(DiskSpaceWin32Test, TheMachinesDrivesAreLettersWithTheirKinds) {
  const std::vector<DriveRoot> drives = SystemDrives();
  ASSERT_FALSE(drives.empty());
  bool sawC = false;
  for (const DriveRoot& drive : drives) {
    const std::wstring& name = drive.root.native();
    ASSERT_EQ(name.size(), 2u);
    EXPECT_EQ(name[1], L':');
    if (name == L"C:") {
      sawC = true;
      EXPECT_EQ(drive.kind, DriveKind::kFixed);
    }
  }
  EXPECT_TRUE(sawC);
}

TEST_F(DiskSpaceWin32Test, TheSpaceIsThatOfThePathsDrive) {
  const auto root = SystemDiskSpace(L"C:");
  ASSERT_TRUE(root.has_value());
  EXPECT_GT(root->total, 0u);
  EXPECT_LE(root->freeToCaller, root->total);
  // A folder not made yet is measured on its drive.
  const auto deep = SystemDiskSpace(L"C:\\not\\yet\\there");
  ASSERT_TRUE(deep.has_value());
  EXPECT_EQ(deep->total, root->total);

  for (const wchar_t* noDrive : {L"", L"C", L"relative\\folder", L"\\GameDownload",
                                 L"\\\\server\\share\\folder", L"1:\\folder"}) {
    EXPECT_FALSE(SystemDiskSpace(noDrive).has_value()) << WideToUtf8(noDrive);
  }

  const std::string notYet = PathToUtf8(Sandbox() / "not" / "yet");
  EXPECT_TRUE(HasFreeSpace(0, notYet));
  EXPECT_FALSE(HasFreeSpace(UINT64_MAX, notYet));
}

TEST_F(DiskSpaceWin32Test, TheSurveyLogsEveryFixedDriveAfterTheFirst) {
  DiskProbe probe = SystemDiskProbe();
  probe.log = log_.get();
  EXPECT_TRUE(FindDriveWithSpace(0, probe).has_value());
  OpenLog();
  probe.log = log_.get();
  EXPECT_FALSE(FindDriveWithSpace(UINT64_MAX, probe).has_value());

  std::vector<std::string> expected;
  const std::vector<DriveRoot> drives = SystemDrives();
  for (std::size_t i = 1; i < drives.size(); ++i) {
    if (drives[i].kind == DriveKind::kFixed && SystemDiskSpace(drives[i].root)) {
      expected.push_back("Disk:" + PathToUtf8(drives[i].root) + "\tFree:");
    }
  }
  std::vector<std::string> logged = LogLines();
  for (std::string& line : logged) line = line.substr(0, line.find("Free:") + 5);
  EXPECT_EQ(logged, expected);
}

}  // namespace
