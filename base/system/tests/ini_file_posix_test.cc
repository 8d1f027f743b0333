#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/system/ini_file.h"
#include "tests/support/sandbox.h"
#include "tests/support/unprivileged.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::SandboxTest;
using testing_support::WriteFileBytes;

// The shipped union.db: CR LF, notes without '=', no line end after the last line.
const char kUnionDb[] =
    "[UNION]\r\n#\xE5\xBA\x94\xE7\x94\xA8\xE7\xBC\x96\xE5\x8F\xB7\r\nAPPID=10000001\r\n"
    "#\xE6\xB8\xA0\xE9\x81\x93\xE7\xBC\x96\xE5\x8F\xB7\r\nID=17";

class IniFileTest : public SandboxTest {};

TEST_F(IniFileTest, ReadsTheChannelFileLayout) {
  const auto file = Sandbox() / "union.db";
  WriteFileBytes(file, kUnionDb);
  struct Row {
    const char* section;
    const char* key;
    const char* expected;
  } rows[] = {
      {"UNION", "APPID", "10000001"},
      {"union", "appid", "10000001"},  // names compare case-insensitively
      {"UNION", "ID", "17"},           // last line without a line end
      {"UNION", "#应用编号", "0"},     // note lines are not keys
      {"UNION", "MISSING", "0"},
      {"OTHER", "ID", "0"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(GetPrivateProfileString(row.section, row.key, "0", file), row.expected)
        << "key " << row.key;
  }
  EXPECT_EQ(GetPrivateProfileString("UNION", "APPID", "0", Sandbox() / "none.db"), "0");
}

TEST_F(IniFileTest, ValuesAreTrimmedAndEmptyValuesAreKept) {
  const auto file = Sandbox() / "install.ini";
  WriteFileBytes(file,
                 "[INSTALL]\nDESKTOP =  \xE3\x80\x8A\xE6\xB8\xB8\xE6\x88\x8F\xE3\x80\x8B.lnk \t\n"
                 "[UNION]\nAPPID=\n; APPID=5\n");
  EXPECT_EQ(GetPrivateProfileString("INSTALL", "DESKTOP", "start.lnk", file), "《游戏》.lnk");
  EXPECT_EQ(GetPrivateProfileString("UNION", "APPID", "0", file), "");
}

TEST_F(IniFileTest, WriteUpdatesOneKeyAndKeepsTheRestByteForByte) {
  const auto file = Sandbox() / "union.db";
  WriteFileBytes(file, kUnionDb);
  ASSERT_TRUE(WritePrivateProfileString("union", "ID", "42", file));
  std::string expected = kUnionDb;
  expected.replace(expected.find("ID=17"), 5, "ID=42");
  EXPECT_EQ(ReadFileBytes(file), expected);
}

TEST_F(IniFileTest, WriteAddsKeysAndSections) {
  const auto file = Sandbox() / "dl.ini";
  ASSERT_TRUE(WritePrivateProfileString("DOWNLOAD", "PATH", "/home/u/游戏", file));
  EXPECT_EQ(ReadFileBytes(file), "[DOWNLOAD]\r\nPATH=/home/u/\xE6\xB8\xB8\xE6\x88\x8F\r\n");
  ASSERT_TRUE(WritePrivateProfileString("DOWNLOAD", "OTHER", "1", file));
  ASSERT_TRUE(WritePrivateProfileString("EXTRA", "K", "v", file));
  ASSERT_TRUE(WritePrivateProfileString("download", "path", "/data", file));
  EXPECT_EQ(ReadFileBytes(file), "[DOWNLOAD]\r\npath=/data\r\nOTHER=1\r\n[EXTRA]\r\nK=v\r\n");
  EXPECT_EQ(GetPrivateProfileString("DOWNLOAD", "PATH", "", file), "/data");
}

TEST_F(IniFileTest, WriteKeepsTheMarkAndLineEndsOfAnExistingFile) {
  struct Row {
    const char* what;
    const char* before;
    const char* after;
  } rows[] = {
      {"byte order mark and LF", "\xEF\xBB\xBF[DOWNLOAD]\nPATH=/a\n",
       "\xEF\xBB\xBF[DOWNLOAD]\nPATH=/\xE6\xB8\xB8\xE6\x88\x8F\n"},
      {"no final line end", "[DOWNLOAD]\r\nPATH=/a",
       "[DOWNLOAD]\r\nPATH=/\xE6\xB8\xB8\xE6\x88\x8F"},
      {"other section first", "[X]\nK=1\n\n",
       "[X]\nK=1\n[DOWNLOAD]\nPATH=/\xE6\xB8\xB8\xE6\x88\x8F\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const auto file = Sandbox() / "dl.ini";
    WriteFileBytes(file, row.before);
    ASSERT_TRUE(WritePrivateProfileString("DOWNLOAD", "PATH", "/游戏", file));
    EXPECT_EQ(ReadFileBytes(file), row.after);
  }
}

// A file that is no UTF-8 is read as GBK, stray bytes replaced; writing a key
// turns it into UTF-8 with the same meaning, so that the new value (UTF-8)
// reads back and the other values read as before.
TEST_F(IniFileTest, BytesThatAreNoUtf8AreReplacedWhenReadAndKeepTheirMeaningWhenOtherKeysChange) {
  const auto file = Sandbox() / "install.ini";
  WriteFileBytes(file, "[INSTALL]\nDESKTOP=a\xFF.lnk\n#\xE5\xBC\n");
  EXPECT_EQ(GetPrivateProfileString("INSTALL", "DESKTOP", "", file), "a\xEF\xBF\xBD.lnk");
  ASSERT_TRUE(WritePrivateProfileString("INSTALL", "OTHER", "/\xE6\xB8\xB8", file));
  EXPECT_EQ(ReadFileBytes(file),
            "[INSTALL]\nDESKTOP=a\xEF\xBF\xBD.lnk\n#\xE5\xAF\xAE\nOTHER=/\xE6\xB8\xB8\n");
  EXPECT_EQ(GetPrivateProfileString("INSTALL", "DESKTOP", "", file), "a\xEF\xBF\xBD.lnk");
  EXPECT_EQ(GetPrivateProfileString("INSTALL", "OTHER", "", file), "/\xE6\xB8\xB8");
}

// Publishers write install.ini and union.db in GBK (the Chinese Windows code
// page) as often as in UTF-8: a file that is no UTF-8 is read as GBK.
TEST_F(IniFileTest, GbkFilesAreReadAsGbk) {
  const auto file = Sandbox() / "install.ini";
  const struct {
    const char* what;
    std::string bytes;
    const char* section;
    const char* key;
    const char* value;
  } rows[] = {
      {"launcher name", "[INSTALL]\r\nDESKTOP=\xCE\xD2\xB5\xC4\xD3\xCE\xCF\xB7.lnk\r\n", "INSTALL",
       "DESKTOP", "我的游戏.lnk"},
      // GBK's second bytes include '[' and ']': a section name holding them
      // is found, and the value after it too.
      {"brackets as second bytes", "[\x81\x5D\x81\x5B]\nID=\xC7\xFE\xB5\xC0\n", "乚乕", "ID",
       "渠道"},
      // The file decides, not each value: "一" in GBK alone would pass for
      // UTF-8 (Cyrillic "һ"), a GBK note elsewhere says what it is.
      {"whole file", "[UNION]\r\n#\xC7\xFE\xB5\xC0\r\nID=\xD2\xBB\r\n", "UNION", "ID", "一"},
      {"stray byte", "[UNION]\nID=a\xFF\xC7\xFE\n", "UNION", "ID", "a\xEF\xBF\xBD渠"},
      {"UTF-8 stays UTF-8", "[UNION]\nID=\xE6\xB8\xA0\xE9\x81\x93\n", "UNION", "ID", "渠道"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    WriteFileBytes(file, row.bytes);
    EXPECT_EQ(GetPrivateProfileString(row.section, row.key, "?", file), row.value);
  }
}

// The files here are UTF-8, so any text reads back that the rules for every
// platform let through (ini_file_common_test.cc), Chinese too.
TEST(ProfileValueTest, ValuesThatReadBackExactly) {
  struct Row {
    const char* value;
    bool readsBack;
  } rows[] = {
      {"/home/u/\xE6\xB8\xB8\xE6\x88\x8F", true},
      {"\xE6\xB8\xB8", true},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ProfileValueReadsBack(row.value), row.readsBack) << row.value;
  }
}

TEST_F(IniFileTest, ReadOnlyFileIsNotReplaced) {
  const auto file = Sandbox() / "dl.ini";
  WriteFileBytes(file, "[DOWNLOAD]\nPATH=/a\n");
  ::chmod(file.c_str(), 0444);
  testing_support::OpenForOthers(Sandbox());
  EXPECT_TRUE(testing_support::RunUnprivileged(
      [&] { return !WritePrivateProfileString("DOWNLOAD", "PATH", "/b", file); }));
  EXPECT_EQ(GetPrivateProfileString("DOWNLOAD", "PATH", "", file), "/a");
}

}  // namespace
