#include "base/core/text.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

TEST(TextConversion, ChineseRoundTripsThroughUtf8) {
  const std::wstring wide = L"开始安装 – 《游戏》 ok";
  const std::string utf8 = WideToUtf8(wide);
  EXPECT_EQ(utf8,
            "\xE5\xBC\x80\xE5\xA7\x8B\xE5\xAE\x89\xE8\xA3\x85 \xE2\x80\x93 "
            "\xE3\x80\x8A\xE6\xB8\xB8\xE6\x88\x8F\xE3\x80\x8B ok");
  EXPECT_EQ(Utf8ToWide(utf8), wide);
}

TEST(TextConversion, MalformedUtf8BecomesReplacementWithoutLosingTheRest) {
  EXPECT_EQ(Utf8ToWide(std::string("a\xFF"
                                   "b",
                                   3)),
            L"a\xFFFD"
            L"b");
  EXPECT_EQ(Utf8ToWide(std::string("x\xE5\xBC", 3)), L"x\xFFFD\xFFFD");
}

TEST(TextConversion, EmptyAndEmbeddedZero) {
  EXPECT_EQ(WideToUtf8(L""), "");
  EXPECT_EQ(Utf8ToWide(""), L"");
  EXPECT_EQ(WideToAnsiString(nullptr), "");
  const wchar_t withZero[] = {L'a', L'b', L'\0', L'c', L'\0'};
  EXPECT_EQ(WideToAnsiString(withZero), "ab");
}

TEST(TextConversion, AnsiFollowsTheLocaleAndFallsBackToUtf8ForPlainAscii) {
  std::setlocale(LC_ALL, "C");
  EXPECT_STREQ(AnsiCodeset(), "UTF-8");
  EXPECT_EQ(WideToAnsi(L"下载"), WideToUtf8(L"下载"));
  EXPECT_EQ(Utf8ToAnsi("\xE4\xB8\x8B"), "\xE4\xB8\x8B");
  if (std::setlocale(LC_ALL, "C.UTF-8")) {
    EXPECT_EQ(WideToAnsi(L"下载"), WideToUtf8(L"下载"));
  }
  std::setlocale(LC_ALL, "C");
}

TEST(TextConversion, ExplicitCodePagesAgreeWithNamedHelpers) {
  EXPECT_EQ(WideToMultiByte(L"游戏", kCodePageUtf8), WideToUtf8(L"游戏"));
  EXPECT_EQ(MultiByteToWide(WideToUtf8(L"游戏"), kCodePageUtf8), L"游戏");
}

}  // namespace
