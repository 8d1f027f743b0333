// Unpacking on Windows: times and the read-only mark as the file system keeps
// them, replacing read-only files, links, and archive files under any name.
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>

#include "base/archive/package_archive.h"
#include "base/archive/tests/package_archive_fixture.h"
#include "base/archive/unpack_file.h"
#include "base/core/folders.h"
#include "base/core/utf8_path.h"
#include "tests/support/sandbox.h"

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

namespace {

namespace fs = std::filesystem;

std::int64_t Seconds(const FILETIME& time) {
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return static_cast<std::int64_t>(ticks / 10000000) - 11644473600;
}

struct Times {
  std::int64_t created = 0;
  std::int64_t accessed = 0;
  std::int64_t modified = 0;
};

Times TimesOf(const fs::path& file) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  EXPECT_TRUE(::GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data));
  return {Seconds(data.ftCreationTime), Seconds(data.ftLastAccessTime),
          Seconds(data.ftLastWriteTime)};
}

// The marks an entry decides (the system may add the archive mark of its own).
DWORD MarksOf(const fs::path& file) {
  return ::GetFileAttributesW(file.c_str()) &
         (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
}

void MakeWritable(const fs::path& file) {
  ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(PackageArchiveTest, UnpackedFilesGetTheirTimesAndTheReadOnlyMark) {
  const std::string big = Noise(100000);
  ZipItem stored = Item("/stored", "plain", 0100600);
  stored.deflate = false;
  const std::string zip = Pack({Item("/bramble.exe", "MZ", 0100700), Item("union.db", big, 0100600),
                                Item("/ro.txt", "ro", 0100400), stored});
  auto opened = PackageArchive::OpenMemory(Bytes(zip));
  ASSERT_TRUE(opened) << opened.outcome().message();
  struct Case {
    std::size_t index;
    const char* file;
    std::string content;
    DWORD marks;
  } cases[] = {{0, "bramble.exe", "MZ", 0},
               {1, "union.db", big, 0},
               {2, "ro.txt", "ro", FILE_ATTRIBUTE_READONLY},
               {3, "stored", "plain", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path target = Sandbox() / c.file;
    ASSERT_EQ((*opened)->ExtractTo(c.index, target), 0);
    const Times times = TimesOf(target);  // before reading, which may touch the access time
    EXPECT_EQ(times.modified, 1700000000);
    EXPECT_EQ(times.accessed, 1700000000);
    EXPECT_EQ(times.created, 1700000000);
    EXPECT_EQ(MarksOf(target), c.marks);
    EXPECT_EQ(ReadFileBytes(target), c.content);
  }
  MakeWritable(Sandbox() / "ro.txt");
}

TEST_F(PackageArchiveTest, EntriesOfAWindowsArchiverKeepTheirMarks) {
  // Only MS-DOS attributes and no Unix mode: read-only by the rules, and the
  // hidden and system marks as stored.
  ZipItem hidden = Item("hidden.ini", "h", 0);
  hidden.unixHost = false;
  hidden.dosAttributes = 0x22;  // hidden, archive
  ZipItem system = hidden;
  system.name = "system.dll";
  system.dosAttributes = 0x24;  // system, archive
  const std::string zip = Pack({hidden, system});
  auto opened = PackageArchive::OpenMemory(Bytes(zip));
  ASSERT_TRUE(opened) << opened.outcome().message();
  struct Case {
    std::size_t index;
    const char* file;
    DWORD marks;
  } cases[] = {{0, "hidden.ini", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN},
               {1, "system.dll", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ((*opened)->ExtractTo(c.index, Sandbox() / c.file), 0);
    EXPECT_EQ(MarksOf(Sandbox() / c.file), c.marks);
    MakeWritable(Sandbox() / c.file);
  }
}

TEST_F(PackageArchiveTest, AReadOnlyFileIsReplacedWhenUnpackedAgain) {
  const fs::path target = Sandbox() / "ro.txt";
  for (const char* content : {"first", "second"}) {
    const std::string zip = Pack({Item("/ro.txt", content, 0100444)});
    auto opened = PackageArchive::OpenMemory(Bytes(zip));
    ASSERT_TRUE(opened) << opened.outcome().message();
    ASSERT_EQ((*opened)->ExtractTo(0, target), 0) << content;
    EXPECT_EQ(ReadFileBytes(target), content);
    EXPECT_EQ(MarksOf(target), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  }
  MakeWritable(target);
  EXPECT_EQ(std::distance(fs::directory_iterator(Sandbox()), fs::directory_iterator()), 2)
      << "pack.zip and ro.txt, no temporary file";
}

TEST_F(PackageArchiveTest, LinksAreNeitherFollowedNorLeftInTheWay) {
  const std::string zip = Pack({Item("/a", "new", 0100600)});
  auto opened = PackageArchive::OpenMemory(Bytes(zip));
  ASSERT_TRUE(opened) << opened.outcome().message();
  WriteFileBytes(Sandbox() / "outside", "keep");
  const fs::path link = Sandbox() / "link";
  if (!::CreateSymbolicLinkW(link.c_str(), (Sandbox() / "outside").c_str(),
                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
    GTEST_SKIP() << "no symbolic links here (error " << ::GetLastError() << ")";
  const DWORD shown = ::GetFileAttributesW(link.c_str());
  if (shown == INVALID_FILE_ATTRIBUTES || !(shown & FILE_ATTRIBUTE_REPARSE_POINT)) {
    // Wine 8 makes the link but does not show it as one: the rename then
    // replaces the link itself, and what it pointed at still stays as it was.
    EXPECT_EQ((*opened)->ExtractTo(0, link), 0);
    EXPECT_EQ(ReadFileBytes(Sandbox() / "outside"), "keep");
    GTEST_SKIP() << "links are not shown as reparse points here";
  }
  EXPECT_EQ((*opened)->ExtractTo(0, link), ELOOP);
  EXPECT_EQ(ReadFileBytes(Sandbox() / "outside"), "keep");
  ASSERT_TRUE(ClearForFile(link));
  EXPECT_FALSE(SomethingAt(link));
  EXPECT_EQ(ReadFileBytes(Sandbox() / "outside"), "keep");
  EXPECT_EQ((*opened)->ExtractTo(0, link), 0);
  EXPECT_EQ(ReadFileBytes(link), "new");
}

TEST_F(PackageArchiveTest, AnArchiveFileOpensUnderAnyName) {
  const std::string zip = Pack({Item("layout/main.xml", "<Window/>", 0100644)});
  fs::path folder = Sandbox() / PathFromUtf8("\xE4\xB8\x8B\xE8\xBD\xBD \xF0\x9F\x8E\xAE");
  for (int i = 0; i < 5; ++i) folder /= std::wstring(50, static_cast<wchar_t>(L'a' + i));
  ASSERT_TRUE(CreateFolderPath(PathToUtf8(folder)));
  const fs::path file = folder / "downloader.skin";
  ASSERT_GT(file.wstring().size(), std::size_t{MAX_PATH});
  auto pending = PendingFile::Begin(file);
  ASSERT_TRUE(pending) << pending.outcome().message();
  ASSERT_TRUE((*pending)->Write(zip));
  ASSERT_TRUE((*pending)->Finish(1700000000, 1700000000, 0644, 1700000000, 0));
  const Result<std::uint64_t> size = FileSizeOf(file);
  ASSERT_TRUE(size) << size.outcome().message();
  EXPECT_EQ(*size, zip.size());

  auto opened = PackageArchive::OpenFile(file);
  ASSERT_TRUE(opened) << opened.outcome().message();
  EXPECT_EQ((*opened)->ReadEntry("layout/main.xml"), "<Window/>");
  EXPECT_EQ((*opened)->ExtractTo(0, Sandbox() / "missing-folder" / "a"), ENOENT);
  EXPECT_EQ((*opened)->ExtractTo(7, Sandbox() / "b"), kExtractBadIndex);
}

}  // namespace
