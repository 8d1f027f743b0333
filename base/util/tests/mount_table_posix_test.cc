#include "base/util/mount_table_posix.h"

#include <gtest/gtest.h>

#include "tests/support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using testing_support::WriteFileBytes;

constexpr const char kMountInfo[] =
    "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw,discard\n"
    "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
    "40 27 8:17 / /media/usb\\040stick rw,nosuid shared:5 master:2 - vfat /dev/sdb1 rw,uid=1000\n"
    "41 27 11:0 / /media/cdrom ro,nosuid - iso9660 /dev/sr0 ro\n"
    "42 27 0:50 / /mnt/share rw - nfs4 server:/export rw,vers=4.2\n"
    "43 27 8:2 / /data rw,relatime - xfs /dev/sda2 rw\n"
    "44 27 8:3 / /archive rw,relatime - ext4 /dev/sda3 ro,errors=remount-ro\n"
    "45 27 0:45 / /pool rw - btrfs /dev/mapper/pool rw\n"
    "46 27 0:46 / /run/user/1000 rw - tmpfs tmpfs rw\n"
    "not a mount line\n"
    "47 27 8:4 / /short rw\n";

TEST(ParseMountInfoTest, ReadsFieldsInMountOrder) {
  const auto entries = ParseMountInfo(kMountInfo);
  ASSERT_EQ(entries.size(), 9u);  // the two broken lines are passed over

  EXPECT_EQ(entries[0].mountPoint, "/");
  EXPECT_EQ(entries[0].fsType, "ext4");
  EXPECT_EQ(entries[0].source, "/dev/vda");
  EXPECT_EQ(entries[0].major, 254u);
  EXPECT_EQ(entries[0].minor, 0u);
  EXPECT_FALSE(entries[0].readOnly);

  // Optional fields before the separator and an escaped blank.
  EXPECT_EQ(entries[2].mountPoint, "/media/usb stick");
  EXPECT_EQ(entries[2].fsType, "vfat");
  EXPECT_EQ(entries[2].major, 8u);
  EXPECT_EQ(entries[2].minor, 17u);

  EXPECT_TRUE(entries[3].readOnly);  // per-mount "ro"
  EXPECT_TRUE(entries[6].readOnly);  // file-system "ro"
  EXPECT_EQ(entries[4].source, "server:/export");
}

// A fake /sys/dev/block: disks with their removable flag, partitions below them.
class ClassifyMountTest : public testing_support::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    AddDevice("vda", "", "0", "254:0");
    AddDevice("sda", "sda2", "0", "8:2");
    AddDevice("sda", "sda3", "0", "8:3");
    AddDevice("sdb", "sdb1", "1", "8:17");
  }
  void AddDevice(const std::string& disk, const std::string& partition, const char* removable,
                 const std::string& numbers) {
    const fs::path diskFolder = Sandbox() / "devices" / disk;
    WriteFileBytes(diskFolder / "removable", std::string(removable) + "\n");
    fs::path device = diskFolder;
    if (!partition.empty()) {
      device = diskFolder / partition;
      WriteFileBytes(device / "partition", "1\n");
    }
    fs::create_directories(Block());
    fs::create_symlink(fs::relative(device, Block()), Block() / numbers);
  }
  fs::path Block() const { return Sandbox() / "dev" / "block"; }
};

TEST_F(ClassifyMountTest, TellsDriveKinds) {
  const auto entries = ParseMountInfo(kMountInfo);
  const DriveKind expected[] = {
      DriveKind::kFixed,      // ext4 root disk
      DriveKind::kVirtual,    // proc
      DriveKind::kRemovable,  // partition of a removable disk
      DriveKind::kOptical,    // iso9660
      DriveKind::kNetwork,    // nfs4
      DriveKind::kFixed,      // xfs partition of a fixed disk
      DriveKind::kReadOnly,   // mounted read-only
      DriveKind::kFixed,      // btrfs without a block device entry
      DriveKind::kVirtual,    // tmpfs
  };
  ASSERT_EQ(entries.size(), std::size(expected));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(ClassifyMount(entries[i], Block()), expected[i]) << entries[i].mountPoint;
  }
}

}  // namespace
