// The INI files through the profile functions: files in the ANSI code page,
// UTF-16 files, read-only files and what the code page cannot hold.
#include <windows.h>
#undef GetPrivateProfileString
#undef WritePrivateProfileString

#include <gtest/gtest.h>

#include <string>

#include "base/system/ini_file.h"
#include "tests/support/sandbox.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

class IniFileWin32Test : public testing_support::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    // The Western code page a Wine prefix gets from a C or English locale.
    if (::GetACP() != 1252) GTEST_SKIP() << "code page " << ::GetACP();
  }
};

TEST_F(IniFileWin32Test, AFileWithoutAMarkIsInTheAnsiCodePage) {
  const auto file = Sandbox() / "dl.ini";
  WriteFileBytes(file, "[DOWNLOAD]\r\nPATH=C:\\Spiele\\Caf\xE9\r\n");
  EXPECT_EQ(GetPrivateProfileString("DOWNLOAD", "PATH", "", file), "C:\\Spiele\\Caf\xC3\xA9");
  ASSERT_TRUE(WritePrivateProfileString("DOWNLOAD", "PATH", "D:\\J\xC3\xBCrgen", file));
  EXPECT_EQ(ReadFileBytes(file), "[DOWNLOAD]\r\nPATH=D:\\J\xFCrgen\r\n");
}

TEST_F(IniFileWin32Test, AUtf8FileWithoutAMarkReadsAsOnTheOtherPlatform) {
  // The package's install.ini as the other platform ships it: UTF-8, no mark.
  const auto file = Sandbox() / "install.ini";
  WriteFileBytes(file, "[INSTALL]\r\nDESKTOP=\xE3\x80\x8A\xE6\xB8\xB8\xE6\x88\x8F\xE3\x80\x8B.lnk");
  EXPECT_EQ(GetPrivateProfileString("INSTALL", "DESKTOP", "start.lnk", file), "《游戏》.lnk");
  ASSERT_TRUE(WritePrivateProfileString("INSTALL", "FOLDER", "\xE4\xB8\x8B\xE8\xBD\xBD", file));
  const std::string bytes = ReadFileBytes(file);
  EXPECT_EQ(bytes.substr(0, 9), "[INSTALL]") << "no mark added";
  EXPECT_NE(bytes.find("FOLDER=\xE4\xB8\x8B\xE8\xBD\xBD"), std::string::npos) << bytes;
  EXPECT_EQ(GetPrivateProfileString("INSTALL", "DESKTOP", "", file), "《游戏》.lnk");
}

TEST_F(IniFileWin32Test, AUtf16FileStaysUtf16) {
  const auto file = Sandbox() / "dl.ini";
  const std::u16string text = u"[DOWNLOAD]\r\nPATH=D:\\游戏\r\n";
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  WriteFileBytes(file, bytes);
  EXPECT_EQ(GetPrivateProfileString("DOWNLOAD", "PATH", "", file), "D:\\游戏");
  ASSERT_TRUE(WritePrivateProfileString("DOWNLOAD", "PATH", "E:\\下载", file));
  EXPECT_EQ(GetPrivateProfileString("DOWNLOAD", "PATH", "", file), "E:\\下载");
  EXPECT_EQ(ReadFileBytes(file).substr(0, 2), "\xFF\xFE");
}

TEST_F(IniFileWin32Test, AReadOnlyFileIsNotWritten) {
  const auto file = Sandbox() / "dl.ini";
  WriteFileBytes(file, "[DOWNLOAD]\r\nPATH=C:\\a\r\n");
  ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(WritePrivateProfileString("DOWNLOAD", "PATH", "C:\\b", file));
  EXPECT_EQ(GetPrivateProfileString("DOWNLOAD", "PATH", "", file), "C:\\a");
  ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(IniFileWin32Test, ValuesTheCodePageOrTheReaderWouldChangeDoNotReadBack) {
  struct Row {
    const char* value;
    bool readsBack;
  } rows[] = {
      {"D:\\J\xC3\xBCrgen", true},
      {"D:\\\xE6\xB8\xB8\xE6\x88\x8F", false},  // no Chinese in code page 1252
      {"\"D:\\Games\"", false},                 // the reader takes the quotes away
      {"'D:\\Games'", false},
      {"D:\\a\"b", true},
      {"a\x1A", false},  // Wine trims the old end-of-file mark
      {"bad \xFF byte", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(ProfileValueReadsBack(row.value), row.readsBack);
    // What the check promises, asked of the file itself.
    const auto file = Sandbox() / "probe.ini";
    ASSERT_TRUE(WritePrivateProfileString("DOWNLOAD", "PATH", row.value, file));
    EXPECT_EQ(GetPrivateProfileString("DOWNLOAD", "PATH", "", file) == row.value, row.readsBack);
  }
}

}  // namespace
