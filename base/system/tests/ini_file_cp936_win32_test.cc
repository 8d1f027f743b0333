// The package's install.ini and union.db as shipped: GBK, read on a Chinese
// system (code page 936; the test runs Wine with a zh_CN locale).
#include <windows.h>
#undef GetPrivateProfileString
#undef WritePrivateProfileString

#include <gtest/gtest.h>

#include "base/system/ini_file.h"
#include "base/system/ini_file_encoding.h"
#include "tests/support/sandbox.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

class IniFileCp936Test : public testing_support::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    ASSERT_EQ(::GetACP(), 936u) << "the test needs LANG=zh_CN.UTF-8 for Wine";
  }
};

TEST_F(IniFileCp936Test, TheShippedGbkFilesReadAsTheirText) {
  const auto install = Sandbox() / "install.ini";
  // 《游戏》.lnk in GBK, CR LF, no line end after the last line.
  WriteFileBytes(install, "[INSTALL]\r\nDESKTOP=\xA1\xB6\xD3\xCE\xCF\xB7\xA1\xB7.lnk");
  EXPECT_EQ(GetPrivateProfileString("INSTALL", "DESKTOP", "start.lnk", install), "《游戏》.lnk");

  const auto unionDb = Sandbox() / "union.db";
  // The note lines #应用编号 and #渠道编号 in GBK.
  WriteFileBytes(unionDb,
                 "[UNION]\r\n#\xD3\xA6\xD3\xC3\xB1\xE0\xBA\xC5\r\nAPPID=10000001\r\n"
                 "#\xC7\xFE\xB5\xC0\xB1\xE0\xBA\xC5\r\nID=17");
  EXPECT_EQ(GetPrivateProfileString("UNION", "APPID", "0", unionDb), "10000001");
  EXPECT_EQ(GetPrivateProfileString("UNION", "ID", "0", unionDb), "17");
  EXPECT_EQ(GetPrivateProfileString("UNION", "#应用编号", "0", unionDb), "0");
}

TEST_F(IniFileCp936Test, AChineseFolderIsWrittenInGbkAndReadsBack) {
  const auto file = Sandbox() / "dl.ini";
  EXPECT_TRUE(ProfileValueReadsBack("D:\\下载"));
  ASSERT_TRUE(WritePrivateProfileString("DOWNLOAD", "PATH", "D:\\下载", file));
  EXPECT_EQ(ReadFileBytes(file), "[DOWNLOAD]\r\nPATH=D:\\\xCF\xC2\xD4\xD8\r\n");
  EXPECT_EQ(GetPrivateProfileString("DOWNLOAD", "PATH", "", file), "D:\\下载");
  // A character GBK lacks would come back as '?'.
  EXPECT_FALSE(ProfileValueReadsBack("D:\\\xF0\x9F\x8E\xAE"));
}

// The converter the other platform takes from iconv, here from code page 936
// whatever the system's own.
TEST(GbkText, ConvertsLikeTheOtherPlatform) {
  struct Row {
    std::string gbk;
    std::string utf8;
  } rows[] = {
      {"\xA1\xB6\xD3\xCE\xCF\xB7\xA1\xB7.lnk", "《游戏》.lnk"},
      {"plain", "plain"},
      {"", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(GbkToUtf8(row.gbk), row.utf8) << row.utf8;
  EXPECT_EQ(IniTextToUtf8("\xCF\xC2\xD4\xD8"), "下载");
  EXPECT_EQ(IniTextToUtf8("\xE4\xB8\x8B\xE8\xBD\xBD"), "下载");
}

}  // namespace
