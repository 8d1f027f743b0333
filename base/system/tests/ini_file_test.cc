#include "base/system/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/sandbox.h"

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
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* expected;
  } rows[] = {
      {L"UNION", L"APPID", L"10000001"},
      {L"union", L"appid", L"10000001"},  // names compare case-insensitively
      {L"UNION", L"ID", L"17"},           // last line without a line end
      {L"UNION", L"#应用编号", L"0"},     // note lines are not keys
      {L"UNION", L"MISSING", L"0"},
      {L"OTHER", L"ID", L"0"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(GetPrivateProfileString(row.section, row.key, L"0", file), row.expected)
        << "key " << row.key;
  }
  EXPECT_EQ(GetPrivateProfileInt(L"UNION", L"APPID", -1, file), 10000001);
  EXPECT_EQ(GetPrivateProfileString(L"UNION", L"APPID", L"0", Sandbox() / "none.db"), L"0");
}

TEST_F(IniFileTest, ValuesAreTrimmedAndEmptyValuesAreKept) {
  const auto file = Sandbox() / "install.ini";
  WriteFileBytes(file,
                 "[INSTALL]\nDESKTOP =  \xE3\x80\x8A\xE6\xB8\xB8\xE6\x88\x8F\xE3\x80\x8B.lnk \t\n"
                 "[UNION]\nAPPID=\n; APPID=5\n");
  EXPECT_EQ(GetPrivateProfileString(L"INSTALL", L"DESKTOP", L"start.lnk", file), L"《游戏》.lnk");
  EXPECT_EQ(GetPrivateProfileString(L"UNION", L"APPID", L"0", file), L"");
  EXPECT_EQ(GetPrivateProfileInt(L"UNION", L"APPID", 7, file), 0);
  EXPECT_EQ(GetPrivateProfileInt(L"UNION", L"NONE", 7, file), 7);
}

TEST_F(IniFileTest, WriteUpdatesOneKeyAndKeepsTheRestByteForByte) {
  const auto file = Sandbox() / "union.db";
  WriteFileBytes(file, kUnionDb);
  ASSERT_TRUE(WritePrivateProfileString(L"union", L"ID", L"42", file));
  std::string expected = kUnionDb;
  expected.replace(expected.find("ID=17"), 5, "ID=42");
  EXPECT_EQ(ReadFileBytes(file), expected);
}

TEST_F(IniFileTest, WriteAddsKeysAndSections) {
  const auto file = Sandbox() / "dl.ini";
  ASSERT_TRUE(WritePrivateProfileString(L"DOWNLOAD", L"PATH", L"/home/u/游戏", file));
  EXPECT_EQ(ReadFileBytes(file), "[DOWNLOAD]\r\nPATH=/home/u/\xE6\xB8\xB8\xE6\x88\x8F\r\n");
  ASSERT_TRUE(WritePrivateProfileString(L"DOWNLOAD", L"OTHER", L"1", file));
  ASSERT_TRUE(WritePrivateProfileString(L"EXTRA", L"K", L"v", file));
  ASSERT_TRUE(WritePrivateProfileString(L"download", L"path", L"/data", file));
  EXPECT_EQ(ReadFileBytes(file), "[DOWNLOAD]\r\npath=/data\r\nOTHER=1\r\n[EXTRA]\r\nK=v\r\n");
  EXPECT_EQ(GetPrivateProfileString(L"DOWNLOAD", L"PATH", L"", file), L"/data");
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
    ASSERT_TRUE(WritePrivateProfileString(L"DOWNLOAD", L"PATH", L"/游戏", file));
    EXPECT_EQ(ReadFileBytes(file), row.after);
  }
}

TEST_F(IniFileTest, ReadOnlyFileIsNotReplaced) {
  const auto file = Sandbox() / "dl.ini";
  WriteFileBytes(file, "[DOWNLOAD]\nPATH=/a\n");
  ::chmod(file.c_str(), 0444);
  testing_support::OpenForOthers(Sandbox());
  EXPECT_TRUE(testing_support::RunUnprivileged(
      [&] { return !WritePrivateProfileString(L"DOWNLOAD", L"PATH", L"/b", file); }));
  EXPECT_EQ(GetPrivateProfileString(L"DOWNLOAD", L"PATH", L"", file), L"/a");
}

}  // namespace
