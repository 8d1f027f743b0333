#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/core/text.h"

namespace {

// What the ANSI code page makes of the same text on a Western and on a
// Chinese system (GBK: the code page of the publisher's own files).
struct CodePageCase {
  unsigned code_page;
  const char* utf8;
  const char* ansi;
};

TEST(TextConversion, AnsiIsTheSystemCodePage) {
  const CodePageCase cases[] = {
      {1252, "caf\xC3\xA9", "caf\xE9"},
      {1252, "caf\xC3\xA9 \xE4\xB8\x8B!", "caf\xE9 ?!"},  // one '?' per character
      {936, "\xE4\xB8\x8B\xE8\xBD\xBD", "\xCF\xC2\xD4\xD8"},
      {936, "a\xFF", "a?"},
  };
  const unsigned active = ::GetACP();
  EXPECT_EQ(std::string(AnsiCodeset()), "CP" + std::to_string(active));
  int checked = 0;
  for (const CodePageCase& c : cases) {
    if (c.code_page != active) continue;
    EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.utf8;
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "no cases for code page " << active;
}

TEST(TextConversion, WideTextIsUtf16OnThisPlatform) {
  const std::wstring gamepad = Utf8ToWide("\xF0\x9F\x8E\xAE");
  ASSERT_EQ(gamepad.size(), 2u);  // a surrogate pair
  EXPECT_EQ(WideToUtf8(gamepad), "\xF0\x9F\x8E\xAE");
}

}  // namespace
