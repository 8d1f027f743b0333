#include <gtest/gtest.h>

#include <clocale>

#include "base/core/text.h"

namespace {

TEST(TextConversion, AnsiFollowsTheLocaleAndFallsBackToUtf8ForPlainAscii) {
  std::setlocale(LC_ALL, "C");
  EXPECT_STREQ(AnsiCodeset(), "UTF-8");
  EXPECT_EQ(WideToAnsi(L"下载"), "\xE4\xB8\x8B\xE8\xBD\xBD");
  EXPECT_EQ(Utf8ToAnsi("\xE4\xB8\x8B"), "\xE4\xB8\x8B");
  EXPECT_EQ(Utf8ToAnsi("a\xFF"), "a\xEF\xBF\xBD");
  if (std::setlocale(LC_ALL, "C.UTF-8")) {
    EXPECT_EQ(WideToAnsi(L"下载"), "\xE4\xB8\x8B\xE8\xBD\xBD");
  }
  if (std::setlocale(LC_ALL, "en_US.ISO-8859-1") || std::setlocale(LC_ALL, "de_DE.ISO-8859-1")) {
    EXPECT_EQ(Utf8ToAnsi("caf\xC3\xA9 \xE4\xB8\x8B!"), "caf\xE9 ?!");  // one '?' per character
    EXPECT_EQ(WideToAnsi(L"café"), "caf\xE9");
  }
  std::setlocale(LC_ALL, "C");
}

}  // namespace
