// Unpacking on POSIX file systems: modes, times as stat reports them, links.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "base/archive/package_archive.h"
#include "base/archive/tests/package_archive_fixture.h"
#include "tests/support/sandbox.h"

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

namespace {

struct stat Stat(const std::filesystem::path& p) {
  struct stat info {};
  EXPECT_EQ(::lstat(p.c_str(), &info), 0) << p;
  return info;
}

TEST_F(PackageArchiveTest, MemoryArchiveListsEntriesAndUnpacksThem) {
  // Larger than one write piece and incompressible, so several pieces are written.
  const std::string big = Noise(100000);
  ZipItem stored = Item("/stored", "plain", 0100600);
  stored.deflate = false;
  const std::string zip =
      Pack({Item("/bramble", "#!/bin/sh\n", 0100700), Item("union.db", big, 0100600),
            Item("/ro.txt", "ro", 0100400), stored});
  auto opened = PackageArchive::OpenMemory(Bytes(zip));
  ASSERT_TRUE(opened) << opened.outcome().message();
  const auto& archive = *opened;
  ASSERT_EQ(archive->EntryCount(), 4u);
  EXPECT_EQ(archive->Entry(1).name, "union.db");
  EXPECT_EQ(archive->Entry(1).uncompressedSize, big.size());

  struct Case {
    std::size_t index;
    const char* file;
    std::string content;
    mode_t mode;
  } cases[] = {{0, "bramble", "#!/bin/sh\n", 0700},
               {1, "union.db", big, 0600},
               {2, "ro.txt", "ro", 0400},
               {3, "stored", "plain", 0600}};
  ::umask(077);  // the stored modes win over the caller's umask
  for (const Case& c : cases) {
    auto target = Sandbox() / c.file;
    ASSERT_EQ(archive->ExtractTo(c.index, target), 0) << c.file;
    struct stat info = Stat(target);  // before reading, which may touch the access time
    EXPECT_EQ(info.st_mode & 07777, c.mode) << c.file;
    EXPECT_EQ(info.st_mtime, 1700000000) << c.file;
    EXPECT_EQ(info.st_atime, 1700000000) << c.file;
    EXPECT_EQ(ReadFileBytes(target), c.content) << c.file;
  }
  ::umask(022);
}

TEST_F(PackageArchiveTest, AttributesOfEntriesMadeElsewhere) {
  // Entries from a Windows archiver carry only MS-DOS attributes and no "UT" field.
  ZipItem dos = Item("plain.txt", "a", 0);
  dos.unixHost = false;
  dos.dosAttributes = 0x20;  // archive bit only
  dos.timestampField = false;
  ZipItem dosReadOnly = dos;
  dosReadOnly.name = "locked.txt";
  dosReadOnly.dosAttributes = 0x21;
  ZipItem dosFolder = dos;
  dosFolder.name = "folder/";
  dosFolder.dosAttributes = 0x10;
  ZipItem unixReadOnlyBit = Item("flagged", "b", 0100644);
  unixReadOnlyBit.unixHost = false;
  unixReadOnlyBit.dosAttributes = (0100644u << 16) | 0x01;

  const std::string zip = Pack({dos, dosReadOnly, dosFolder, unixReadOnlyBit});
  auto opened = PackageArchive::OpenMemory(Bytes(zip));
  ASSERT_TRUE(opened) << opened.outcome().message();
  const auto& archive = *opened;
  const auto& e = archive->Entries();
  // No Unix permission bits, so no owner-write bit: read-only.
  EXPECT_TRUE(e[0].IsReadOnly());
  EXPECT_EQ(e[0].PermissionBits(), 0444u);
  EXPECT_FALSE(e[0].IsFolder());
  EXPECT_EQ(e[0].madeBy, 0);
  EXPECT_TRUE(e[1].IsReadOnly());
  EXPECT_TRUE(e[2].IsFolder());
  EXPECT_EQ(e[2].PermissionBits() & 0700, 0700u);
  EXPECT_TRUE(e[3].IsReadOnly());
  EXPECT_EQ(e[3].PermissionBits(), 0444u);

  // Without "UT" the MS-DOS time (local time by convention) is used.
  setenv("TZ", "UTC", 1);
  tzset();
  const std::string dosZip = Pack({dos}, 1700000000);
  auto again = PackageArchive::OpenMemory(Bytes(dosZip));
  unsetenv("TZ");
  tzset();
  ASSERT_TRUE(again);
  EXPECT_EQ((*again)->Entry(0).modified, 1700000000);
  EXPECT_EQ((*again)->Entry(0).accessed, 1700000000);
}

TEST_F(PackageArchiveTest, SetIdBitsAreNeverCarriedOver) {
  const std::string zip = Pack({Item("/tool", "x", 0106755)});
  auto opened = PackageArchive::OpenMemory(Bytes(zip));
  ASSERT_TRUE(opened) << opened.outcome().message();
  const auto& archive = *opened;
  ASSERT_EQ(archive->ExtractTo(0, Sandbox() / "tool"), 0);
  EXPECT_EQ(Stat(Sandbox() / "tool").st_mode & 07777, 0755u);
}

TEST_F(PackageArchiveTest, ExtractToReplacesFilesButNeverFollowsLinks) {
  const std::string zip = Pack({Item("/a", "new", 0100600)});
  auto opened = PackageArchive::OpenMemory(Bytes(zip));
  ASSERT_TRUE(opened) << opened.outcome().message();
  const auto& archive = *opened;
  WriteFileBytes(Sandbox() / "a", "old content that is longer");
  ASSERT_EQ(archive->ExtractTo(0, Sandbox() / "a"), 0);
  EXPECT_EQ(ReadFileBytes(Sandbox() / "a"), "new");

  WriteFileBytes(Sandbox() / "outside", "keep");
  std::filesystem::create_symlink(Sandbox() / "outside", Sandbox() / "link");
  EXPECT_EQ(archive->ExtractTo(0, Sandbox() / "link"), ELOOP);
  EXPECT_EQ(ReadFileBytes(Sandbox() / "outside"), "keep");

  EXPECT_EQ(archive->ExtractTo(0, Sandbox() / "missing-folder" / "a"), ENOENT);
  EXPECT_EQ(archive->ExtractTo(7, Sandbox() / "b"), kExtractBadIndex);
}

}  // namespace
