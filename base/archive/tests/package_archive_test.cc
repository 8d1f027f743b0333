// The reader against real archives written by the project's writer: the entry
// list, in-place reading from memory, and unpacking with modes and times.
#include "base/archive/package_archive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/damaged_zip.h"
#include "tests/support/sandbox.h"
#include "tools/zippack/zip_writer.h"

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

namespace {

ZipItem Item(std::string name, std::string content, std::uint32_t mode) {
  ZipItem item;
  item.name = std::move(name);
  item.content = std::move(content);
  item.mode = mode;
  return item;
}

class PackageArchiveTest : public testing_support::SandboxTest {
 protected:
  // Writes items into an archive and returns its bytes.
  std::string Pack(const std::vector<ZipItem>& items, std::int64_t time = 1700000000) {
    Outcome written = WriteZip(Sandbox() / "pack.zip", items, ZipOptions{time});
    EXPECT_TRUE(written) << written.message();
    return ReadFileBytes(Sandbox() / "pack.zip");
  }
  static std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
  }
  static struct stat Stat(const std::filesystem::path& p) {
    struct stat info {};
    EXPECT_EQ(::lstat(p.c_str(), &info), 0) << p;
    return info;
  }
};

std::string Noise(std::size_t size) {
  std::string out(size, '\0');
  std::uint32_t state = 12345;
  for (char& c : out) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 24);
  }
  return out;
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

TEST_F(PackageArchiveTest, FolderEntriesMakeFolders) {
  const std::string zip = Pack({Item("sub/", "", 040755), Item("sub/f", "f", 0100600)});
  auto opened = PackageArchive::OpenMemory(Bytes(zip));
  ASSERT_TRUE(opened) << opened.outcome().message();
  const auto& archive = *opened;
  EXPECT_EQ(archive->ExtractTo(0, Sandbox() / "sub"), 0);
  EXPECT_EQ(archive->ExtractTo(0, Sandbox() / "sub"), 0) << "an existing folder is fine";
  EXPECT_EQ(archive->ExtractTo(1, Sandbox() / "sub" / "f"), 0);
  EXPECT_EQ(ReadFileBytes(Sandbox() / "sub" / "f"), "f");
}

TEST_F(PackageArchiveTest, DamagedArchives) {
  EXPECT_FALSE(PackageArchive::OpenMemory(Bytes("not a zip at all")));
  EXPECT_FALSE(PackageArchive::OpenMemory({}));
  auto absent = PackageArchive::OpenFile(Sandbox() / "absent.zip");
  ASSERT_FALSE(absent);
  EXPECT_EQ(absent.outcome().system_error(), ENOENT);
  EXPECT_NE(absent.outcome().message().find("not a readable ZIP archive"), std::string::npos);

  // Damage inside the deflated data: the entry is listed but unpacking fails.
  const std::string content = Noise(40000);
  std::string zip = Pack({Item("/data", content, 0100600)});
  zip[100] = static_cast<char>(zip[100] ^ 0x5a);
  zip[20000] = static_cast<char>(zip[20000] ^ 0x5a);
  auto opened = PackageArchive::OpenMemory(Bytes(zip));
  ASSERT_TRUE(opened) << opened.outcome().message();
  const auto& archive = *opened;
  EXPECT_EQ(archive->ExtractTo(0, Sandbox() / "data"), kExtractCorrupt);
  EXPECT_FALSE(archive->ReadEntry("/data"));

  // A truncated archive has no readable directory.
  std::string cut = Pack({Item("/data", content, 0100600)});
  cut.resize(cut.size() - 30);
  EXPECT_FALSE(PackageArchive::OpenMemory(Bytes(cut)));
}

// An entry may declare any size; nothing is allocated or written on its word
// beyond what the archive can hold, whether read in memory or from a file.
TEST_F(PackageArchiveTest, EntriesDeclaringImpossibleSizesAreRefused) {
  for (std::uint64_t declared : {std::uint64_t(1) << 62, std::uint64_t(1) << 40,
                                 std::uint64_t(16) << 30, std::uint64_t(1000000)}) {
    SCOPED_TRACE(declared);
    const std::string zip = testing_support::ZipDeclaringSize("/layout.xml", "<Window/>", declared);
    WriteFileBytes(Sandbox() / "damaged.zip", zip);
    auto inMemory = PackageArchive::OpenMemory(Bytes(zip));
    auto fromFile = PackageArchive::OpenFile(Sandbox() / "damaged.zip");
    for (PackageArchive* archive :
         {inMemory ? inMemory->get() : nullptr, fromFile ? fromFile->get() : nullptr}) {
      if (!archive) continue;  // refusing the whole archive is as good
      EXPECT_FALSE(archive->ReadEntry("/layout.xml"));
      WriteFileBytes(Sandbox() / "out", "previous");
      EXPECT_EQ(archive->ExtractTo(0, Sandbox() / "out"), kExtractCorrupt);
      EXPECT_EQ(ReadFileBytes(Sandbox() / "out"), "previous");
    }
  }
  // The same entry with its true size reads fine: the fixture is sound.
  const std::string sound = testing_support::ZipDeclaringSize("/layout.xml", "<Window/>", 9);
  auto opened = PackageArchive::OpenMemory(Bytes(sound));
  ASSERT_TRUE(opened) << opened.outcome().message();
  const auto& archive = *opened;
  EXPECT_EQ(archive->ReadEntry("/layout.xml"), "<Window/>");
}

TEST_F(PackageArchiveTest, ReadEntryFromFileByExactName) {
  Pack({Item("layout/main.xml", "<Window/>", 0100644), Item("Layout/Main.xml", "other", 0100644)});
  auto opened = PackageArchive::OpenFile(Sandbox() / "pack.zip");
  ASSERT_TRUE(opened) << opened.outcome().message();
  const auto& archive = *opened;
  EXPECT_EQ(archive->ReadEntry("layout/main.xml"), "<Window/>");
  EXPECT_EQ(archive->ReadEntry("Layout/Main.xml"), "other");
  EXPECT_FALSE(archive->ReadEntry("LAYOUT/MAIN.XML"));
}

}  // namespace
