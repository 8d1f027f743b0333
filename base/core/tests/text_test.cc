#include "base/core/text.h"

#include <gtest/gtest.h>

#include <clocale>

#include "base/core/utf8.h"
#include "base/core/utf8_path.h"

namespace {

const std::string kChinese =
    "\xE5\xBC\x80\xE5\xA7\x8B\xE5\xAE\x89\xE8\xA3\x85 \xE2\x80\x93 "
    "\xE3\x80\x8A\xE6\xB8\xB8\xE6\x88\x8F\xE3\x80\x8B ok";
const std::string kGamepad = "\xF0\x9F\x8E\xAE";  // U+1F3AE, beyond the first plane

TEST(TextConversion, ChineseRoundTripsThroughWideText) {
  const std::wstring wide = L"开始安装 – 《游戏》 ok";
  EXPECT_EQ(WideToUtf8(wide), kChinese);
  EXPECT_EQ(Utf8ToWide(kChinese), wide);
  EXPECT_EQ(Utf8ToWide(kGamepad), sizeof(wchar_t) == 2 ? std::wstring(L"\xD83C\xDFAE")
                                                       : std::wstring(1, wchar_t(0x1F3AE)));
  EXPECT_EQ(WideToUtf8(Utf8ToWide(kGamepad)), kGamepad);
  EXPECT_EQ(WideToUtf8(L""), "");
  EXPECT_EQ(Utf8ToWide(""), L"");
  EXPECT_EQ(Utf8ToWide(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
}

TEST(TextConversion, Utf16UsesSurrogatePairs) {
  struct Row {
    const char* what;
    std::u16string utf16;
    std::string utf8;
  } rows[] = {
      {"Chinese", u"开始安装 – 《游戏》 ok", kChinese},
      {"pair",
       u"a\xD83C\xDFAE"
       u"b",
       "a" + kGamepad + "b"},
      {"last character of all", u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(Utf16ToUtf8(row.utf16), row.utf8);
    EXPECT_EQ(Utf8ToUtf16(row.utf8), row.utf16);
  }
}

TEST(TextConversion, UnpairedSurrogatesAndValuesPastTheLastCharacterBecomeQuestionMarks) {
  EXPECT_EQ(Utf16ToUtf8(u"a\xD83C"), "a?");       // high surrogate at the end
  EXPECT_EQ(Utf16ToUtf8(u"\xD83Cx"), "?x");       // high surrogate without its partner
  EXPECT_EQ(Utf16ToUtf8(u"\xDFAE\xD83C"), "??");  // the pair the wrong way round
  EXPECT_EQ(WideToUtf8(std::wstring(1, wchar_t(0xDC00))), "?");
  if (sizeof(wchar_t) == 4) {
    EXPECT_EQ(WideToUtf8(std::wstring(1, static_cast<wchar_t>(0x110000))), "?");
  }
}

TEST(TextConversion, MalformedUtf8BecomesOneReplacementPerStrayByte) {
  struct Row {
    const char* what;
    std::string utf8;
    std::u16string utf16;
  } rows[] = {
      {"stray byte",
       "a\xFF"
       "b",
       u"a\xFFFD"
       u"b"},
      {"cut character", "x\xE5\xBC", u"x\xFFFD\xFFFD"},
      {"lone continuation", "\x80!", u"\xFFFD!"},
      {"overlong slash", "\xC0\xAF", u"\xFFFD\xFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
      {"five-byte lead", "\xF8\x88\x80\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(Utf8ToUtf16(row.utf8), row.utf16);
    EXPECT_EQ(RepairUtf8(row.utf8), Utf16ToUtf8(row.utf16));
    EXPECT_EQ(Utf8ToWide(row.utf8), std::wstring(row.utf16.begin(), row.utf16.end()));
  }
  EXPECT_EQ(RepairUtf8(kChinese + kGamepad), kChinese + kGamepad);
}

TEST(Utf8Path, PathsKeepTheirUtf8Bytes) {
  const std::string text = "/home/u/" + kChinese + "/" + kGamepad;
  const std::filesystem::path path = PathFromUtf8(text);
  EXPECT_EQ(PathToUtf8(path), text);
  EXPECT_EQ(PathToUtf8(path.filename()), kGamepad);
  EXPECT_EQ(PathToUtf8(path.parent_path().filename()), kChinese);
  EXPECT_EQ(PathFromUtf8(""), std::filesystem::path());
}

}  // namespace
