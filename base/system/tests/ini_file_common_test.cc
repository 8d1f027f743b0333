// What the INI files do the same on every platform: ASCII files in the layout
// the package ships, and UTF-8 files that say so with their byte-order mark.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "base/system/ini_file.h"
#include "tests/support/sandbox.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::SandboxTest;
using testing_support::WriteFileBytes;

class ProfileFileTest : public SandboxTest {};

TEST_F(ProfileFileTest, ReadsKeysByTheProfileRules) {
  const auto file = Sandbox() / "union.db";
  WriteFileBytes(file,
                 "[UNION]\r\n#application\r\nAPPID=10000001\r\n; ID=5\r\n"
                 "EMPTY=\r\nSPACED =  a b \t\r\n[OTHER]\r\nK=v\r\n#channel\r\nID=17");
  struct Row {
    const char* section;
    const char* key;
    const char* expected;
  } rows[] = {
      {"UNION", "APPID", "10000001"},  // a key in the first section
      {"union", "appid", "10000001"},  // names ignore case
      {"OTHER", "ID", "17"},           // last line without a line end
      {"UNION", "ID", "0"},            // no comment, nor another section's key
      {"UNION", "#application", "0"},  // note lines are not keys
      {"UNION", "EMPTY", ""},          // an empty value is a value
      {"UNION", "SPACED", "a b"},      // blanks around key and value go
      {"UNION", "MISSING", "0"},       // the fallback
      {"NONE", "K", "0"},              // no such section
  };
  for (const auto& row : rows) {
    EXPECT_EQ(GetPrivateProfileString(row.section, row.key, "0", file), row.expected)
        << row.section << " " << row.key;
  }
  EXPECT_EQ(GetPrivateProfileString("UNION", "APPID", "0", Sandbox() / "none.db"), "0");
}

TEST_F(ProfileFileTest, WritesAddAndReplaceKeysAndKeepTheOthers) {
  const auto file = Sandbox() / "dl.ini";
  ASSERT_TRUE(WritePrivateProfileString("DOWNLOAD", "PATH", "D:\\GameDownload", file));
  EXPECT_EQ(ReadFileBytes(file), "[DOWNLOAD]\r\nPATH=D:\\GameDownload\r\n");
  ASSERT_TRUE(WritePrivateProfileString("DOWNLOAD", "OTHER", "1", file));
  ASSERT_TRUE(WritePrivateProfileString("EXTRA", "K", "v", file));
  ASSERT_TRUE(WritePrivateProfileString("download", "path", "E:\\Games", file));
  EXPECT_EQ(GetPrivateProfileString("DOWNLOAD", "PATH", "", file), "E:\\Games");
  EXPECT_EQ(GetPrivateProfileString("DOWNLOAD", "OTHER", "", file), "1");
  EXPECT_EQ(GetPrivateProfileString("EXTRA", "K", "", file), "v");
  EXPECT_FALSE(WritePrivateProfileString("DOWNLOAD", "PATH", "x", Sandbox() / "none" / "dl.ini"));
  // Nothing of the writes is left beside the file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Sandbox()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(ProfileFileTest, AUtf8FileWithItsMarkKeepsItsTextBothWays) {
  const auto file = Sandbox() / "install.ini";
  // 《游戏》.lnk and 下载, a note line in Chinese between them.
  WriteFileBytes(file,
                 "\xEF\xBB\xBF[INSTALL]\r\nDESKTOP=\xE3\x80\x8A\xE6\xB8\xB8\xE6\x88\x8F\xE3\x80\x8B"
                 ".lnk\r\n#\xE6\xB8\xA0\xE9\x81\x93\r\n");
  EXPECT_EQ(GetPrivateProfileString("INSTALL", "DESKTOP", "start.lnk", file), "《游戏》.lnk");
  ASSERT_TRUE(WritePrivateProfileString("INSTALL", "FOLDER", "\xE4\xB8\x8B\xE8\xBD\xBD", file));
  EXPECT_EQ(GetPrivateProfileString("INSTALL", "FOLDER", "", file), "下载");
  EXPECT_EQ(GetPrivateProfileString("INSTALL", "DESKTOP", "", file), "《游戏》.lnk");
  const std::string bytes = ReadFileBytes(file);
  EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(bytes.find("FOLDER=\xE4\xB8\x8B\xE8\xBD\xBD"), std::string::npos) << bytes;
}

TEST(ProfileValueTest, ValuesThatReadBackOnEveryPlatform) {
  struct Row {
    const char* value;
    bool readsBack;
  } rows[] = {
      {"", true},
      {"C:\\Games\\Download", true},
      {"a b", true},
      {" a", false},
      {"a\t", false},
      {"a\nb", false},
      {"a\rb", false},
      {"\xE3\x80\x80"
       "a",
       false},                   // ideographic space
      {"a\xE2\x80\x80", false},  // en quad
      {"a\xC2\xA0", false},      // no-break space
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ProfileValueReadsBack(row.value), row.readsBack) << row.value;
  }
}

}  // namespace
