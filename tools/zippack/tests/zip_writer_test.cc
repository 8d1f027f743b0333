// The writer's archives read back through the project's reader, byte for byte
// the same on every run, with the attributes and times the package needs.
#include "tools/zippack/zip_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/archive/package_archive.h"
#include "tests/support/sandbox.h"

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

namespace {

class ZipWriterTest : public testing_support::SandboxTest {};

ZipItem FromFile(std::string name, std::filesystem::path source, std::uint32_t mode) {
  ZipItem item;
  item.name = std::move(name);
  item.source = std::move(source);
  item.mode = mode;
  return item;
}

ZipItem WithContent(std::string name, std::string content, std::uint32_t mode) {
  ZipItem item;
  item.name = std::move(name);
  item.content = std::move(content);
  item.mode = mode;
  return item;
}

TEST_F(ZipWriterTest, ArchiveKeepsOrderModesTimesAndContent) {
  WriteFileBytes(Sandbox() / "prog", "#!/bin/sh\nexit 0\n");
  std::vector<ZipItem> items = {
      FromFile("/bramble", Sandbox() / "prog", 0100700),
      WithContent("union.db", std::string(100000, 'u'), 0600),
      WithContent("sub/", "", 0755),
      WithContent("sub/ro", "r", 0100400),
  };
  Outcome written = WriteZip(Sandbox() / "a.zip", items, ZipOptions{.time = 1600000000});
  ASSERT_TRUE(written) << written.message();

  auto opened = PackageArchive::OpenFile(Sandbox() / "a.zip");
  ASSERT_TRUE(opened) << opened.outcome().message();
  const auto& archive = *opened;
  ASSERT_EQ(archive->EntryCount(), 4u);
  const auto& e = archive->Entries();
  EXPECT_EQ(e[0].name, "/bramble");
  EXPECT_EQ(e[0].attributes >> 16, 0100700u);
  EXPECT_EQ(e[0].madeBy, 3);
  EXPECT_EQ(e[0].modified, 1600000000);
  EXPECT_EQ(e[0].accessed, 1600000000);
  EXPECT_EQ(e[1].name, "union.db");
  EXPECT_EQ(e[1].attributes >> 16, 0100600u);
  EXPECT_EQ(e[1].uncompressedSize, 100000u);
  EXPECT_LT(e[1].compressedSize, 1000u) << "entries are deflated";
  EXPECT_TRUE(e[2].IsFolder());
  EXPECT_TRUE(e[3].IsReadOnly());
  EXPECT_EQ(archive->ReadEntry("/bramble"), "#!/bin/sh\nexit 0\n");
  EXPECT_EQ(archive->ReadEntry("union.db"), std::string(100000, 'u'));
}

TEST_F(ZipWriterTest, SameInputsGiveSameBytesInAnyTimeZone) {
  WriteFileBytes(Sandbox() / "data", std::string(50000, 'x') + "tail");
  std::vector<ZipItem> items = {FromFile("/data", Sandbox() / "data", 0600)};
  setenv("TZ", "UTC", 1);
  tzset();
  Outcome written = WriteZip(Sandbox() / "one.zip", items, {});
  ASSERT_TRUE(written) << written.message();
  setenv("TZ", "Asia/Shanghai", 1);
  tzset();
  written = WriteZip(Sandbox() / "two.zip", items, {});
  ASSERT_TRUE(written) << written.message();
  unsetenv("TZ");
  tzset();
  EXPECT_EQ(ReadFileBytes(Sandbox() / "one.zip"), ReadFileBytes(Sandbox() / "two.zip"));
}

TEST_F(ZipWriterTest, MissingSourceFailsWithoutLeavingAnArchive) {
  std::vector<ZipItem> items = {FromFile("/x", Sandbox() / "absent", 0600)};
  Outcome written = WriteZip(Sandbox() / "out.zip", items, {});
  EXPECT_FALSE(written);
  EXPECT_NE(written.message().find("absent"), std::string::npos) << written.message();
  EXPECT_FALSE(std::filesystem::exists(Sandbox() / "out.zip"));
  EXPECT_FALSE(std::filesystem::exists(Sandbox() / "out.zip.partial"));
}

TEST_F(ZipWriterTest, ListFileLinesAndModes) {
  WriteFileBytes(Sandbox() / "list",
                 "# comment\r\n\r\n/a|" + (Sandbox() / "a").string() + "|700\r\nd/|-|0755\r\n");
  auto read = ReadZipList(Sandbox() / "list");
  ASSERT_TRUE(read) << read.outcome().message();
  const std::vector<ZipItem>& items = *read;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].name, "/a");
  EXPECT_EQ(items[0].mode, 0100700u);
  EXPECT_EQ(items[1].mode, 0040755u);

  for (const char* bad : {"noseparator\n", "/x||644\n", "/x|f|9\n", "|f|644\n"}) {
    WriteFileBytes(Sandbox() / "bad", bad);
    EXPECT_FALSE(ReadZipList(Sandbox() / "bad")) << bad;
  }
}

}  // namespace
