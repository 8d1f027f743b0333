#include "base/util/disk_space.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/util/tests/fake_drives.h"
#include "tests/support/small_disk.h"

namespace {

namespace fs = std::filesystem;
constexpr std::uint64_t kRequired = 3'600'000'000;

using testing_support::FakeDrive;
using testing_support::Free;

// A path is on a drive when the drive is mounted on it or on a folder above it.
bool OnMountPoint(const fs::path& path, const fs::path& root) {
  return path == root || path.string().rfind(root.string() + "/", 0) == 0;
}

class DiskSpaceTest : public testing_support::FakeDrivesTest {
 protected:
  DiskSpaceTest() : FakeDrivesTest(OnMountPoint) {}
};

struct FindCase {
  const char* what;
  std::vector<FakeDrive> drives;
  std::optional<std::string> chosen;
  std::vector<std::string> logged;
};

TEST_F(DiskSpaceTest, FindDriveWithSpacePrefersOtherFixedDrives) {
  const FindCase cases[] = {
      {"home drive with room and an optical drive",
       {{"/home/u", DriveKind::kFixed, Free(kRequired + 1)},
        {"/media/cdrom", DriveKind::kOptical, Free(kRequired * 2)}},
       "/home/u",
       {}},
      {"home drive without room and an optical drive",
       {{"/home/u", DriveKind::kFixed, Free(kRequired)},
        {"/media/cdrom", DriveKind::kOptical, Free(kRequired * 2)}},
       std::nullopt,
       {}},
      {"two fixed drives both with room",
       {{"/home/u", DriveKind::kFixed, Free(kRequired * 9)},
        {"/data", DriveKind::kFixed, DiskSpace{kRequired + 1, 9000000000, 4000000000}},
        {"/more", DriveKind::kFixed, Free(kRequired * 5)}},
       "/data",
       {"Disk:/data\tFree:3600000001,\tTotal:9000000000,\tTotalFree:4000000000\r"}},
      {"a fixed drive with exactly the required bytes",
       {{"/home/u", DriveKind::kFixed, Free(kRequired * 9)},
        {"/data", DriveKind::kFixed, DiskSpace{kRequired, kRequired, kRequired}}},
       "/home/u",
       {"Disk:/data\tFree:3600000000,\tTotal:3600000000,\tTotalFree:3600000000\r"}},
      {"removable, network, read-only and unreadable drives are passed over",
       {{"/home/u", DriveKind::kFixed, std::nullopt},
        {"/media/usb", DriveKind::kRemovable, Free(kRequired * 2)},
        {"/mnt/share", DriveKind::kNetwork, Free(kRequired * 2)},
        {"/archive", DriveKind::kReadOnly, Free(kRequired * 2)},
        {"/run", DriveKind::kVirtual, Free(kRequired * 2)},
        {"/broken", DriveKind::kFixed, std::nullopt},
        {"/small", DriveKind::kFixed, DiskSpace{7, 8, 9}}},
       std::nullopt,
       {"Disk:/small\tFree:7,\tTotal:8,\tTotalFree:9\r"}},
      {"a fixed drive with bytes but no file left to make",
       {{"/home/u", DriveKind::kFixed, Free(kRequired * 9)},
        {"/data", DriveKind::kFixed, DiskSpace{kRequired * 2, kRequired * 4, kRequired * 2, 0}}},
       "/home/u",
       {"Disk:/data\tFree:7200000000,\tTotal:14400000000,\tTotalFree:7200000000\r"}},
      {"a home drive with bytes but no file left to make",
       {{"/home/u", DriveKind::kFixed, DiskSpace{kRequired * 2, kRequired * 4, kRequired * 2, 0}}},
       std::nullopt,
       {}},
      {"no drives at all", {}, std::nullopt, {}},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.what);
    OpenLog();
    const DiskProbe probe = Machine(c.drives);

    const std::optional<fs::path> expected =
        c.chosen ? std::optional<fs::path>(*c.chosen) : std::nullopt;
    EXPECT_EQ(FindDriveWithSpace(kRequired, probe), expected);
    EXPECT_EQ(LogLines(), c.logged);
  }
}

TEST_F(DiskSpaceTest, DriveNamesAreLoggedAsUtf8) {
  const DiskProbe probe = Machine({{"/home/u", DriveKind::kFixed, Free(1)},
                                   {"/media/\xE6\xB8\xB8\xE6\x88\x8F", DriveKind::kFixed,
                                    DiskSpace{18446744073709551615ull, 2, 3}}});
  EXPECT_EQ(FindDriveWithSpace(kRequired, probe), fs::path("/media/游戏"));
  EXPECT_EQ(LogLines(), std::vector<std::string>{"Disk:/media/\xE6\xB8\xB8\xE6\x88\x8F\tFree:"
                                                 "18446744073709551615,\tTotal:2,\tTotalFree:3\r"});
}

TEST_F(DiskSpaceTest, HasFreeSpaceNeedsStrictlyMoreThanRequired) {
  const DiskProbe probe = Machine({{"/home/u", DriveKind::kFixed, Free(1000)},
                                   {"/data", DriveKind::kFixed, std::nullopt},
                                   {"/full", DriveKind::kFixed, DiskSpace{1000, 4000, 1000, 0}},
                                   {"/few", DriveKind::kFixed, DiskSpace{1000, 4000, 1000, 1}}});
  struct Case {
    const char* path;
    std::uint64_t required;
    bool expected;
  } cases[] = {
      {"", 0, false},                         // shorter than two characters
      {"/", 0, false},                        //
      {"home/u/GameDownload", 0, false},      // relative: no drive
      {"/home/u/GameDownload", 999, true},    //
      {"/home/u/GameDownload", 1000, false},  // exactly as many bytes as required
      {"/home/u", 1001, false},               //
      {"/data/GameDownload", 0, false},       // space cannot be read
      {"/full/GameDownload", 0, false},       // bytes, but no file can be made
      {"/few/GameDownload", 999, true},       //
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasFreeSpace(c.required, c.path, probe), c.expected) << c.path << " " << c.required;
  }
}

TEST_F(DiskSpaceTest, SystemProbeMeasuresTheNearestExistingFolder) {
  const fs::path notYet = Sandbox() / "not" / "yet" / "there";
  const auto space = SystemDiskSpace(notYet);
  ASSERT_TRUE(space.has_value());
  EXPECT_GT(space->total, 0u);
  EXPECT_LE(space->freeToCaller, space->total);
  EXPECT_FALSE(SystemDiskSpace("relative/folder").has_value());

  EXPECT_TRUE(HasFreeSpace(0, notYet.string()));
  EXPECT_FALSE(HasFreeSpace(UINT64_MAX, notYet.string()));
}

// A disk whose table of files is used up is measured as such, and has no
// room for a download however many bytes it has.
TEST_F(DiskSpaceTest, SystemProbeCountsTheFilesLeftToMake) {
  if (!testing_support::CanMountSmallDisk()) GTEST_SKIP() << "needs root for a private tmpfs";
  const fs::path disk = Sandbox() / "disk";
  const bool passed = testing_support::RunOnSmallDisk(
      disk, 8 * 1024 * 1024,
      [&] {
        const auto before = SystemDiskSpace(disk / "GameDownload");
        if (!before || before->freeFiles <= 0) return false;
        for (std::int64_t i = 0; i < before->freeFiles; ++i)
          testing_support::WriteFileBytes(disk / ("f" + std::to_string(i)), "");
        const auto after = SystemDiskSpace(disk / "GameDownload");
        const bool measured = after && after->freeFiles == 0 && after->freeToCaller > 1024 * 1024;
        const bool refused = !HasFreeSpace(1024, (disk / "GameDownload").string());
        std::fprintf(stderr, "free files %lld, measured %d, refused %d\n",
                     after ? static_cast<long long>(after->freeFiles) : -2LL, measured, refused);
        return measured && refused;
      },
      "nr_inodes=16");
  EXPECT_TRUE(passed) << "see the child's line above";
}

TEST_F(DiskSpaceTest, SystemDrivesStartWithHome) {
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  const auto drives = SystemDrives();
  ASSERT_FALSE(drives.empty());
  EXPECT_EQ(drives[0].root, fs::path(home));
  // Whatever else is mounted, a drive with room for nothing is found.
  DiskProbe probe = SystemDiskProbe();
  probe.log = log_.get();
  EXPECT_TRUE(FindDriveWithSpace(0, probe).has_value());
  EXPECT_FALSE(FindDriveWithSpace(UINT64_MAX, probe).has_value());
}

}  // namespace
