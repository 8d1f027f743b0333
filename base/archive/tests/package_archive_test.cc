// The reader against real archives written by the project's writer: the entry
// list, in-place reading from memory, and unpacking with modes and times.
#include "base/archive/package_archive.h"

#include <gtest/gtest.h>

#include "base/archive/tests/package_archive_fixture.h"
#include "tests/support/damaged_zip.h"
#include "tests/support/sandbox.h"

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

namespace {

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
