// Blanks as the C library's UTF-8 locale counts them.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "ui/dialogs/rate_limit_text.h"

namespace {

using dialogs::ReadKbNumber;

// A player typing through an input method may lead with wide blanks; in a
// UTF-8 locale they are blanks like any other.
TEST(ReadKbNumber, SkipsTheLocalesBlanksWhateverTheirLength) {
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  struct Case {
    const char* text;
    long long expected;
  } cases[] = {
      {"\u3000"
       "42",
       42},  // ideographic space
      {" \u2003\u3000"
       "7",
       7},  // em space among others
      {"\u00A0"
       "5",
       0},  // no-break space is no blank to the C runtime
      {"\u4E00"
       "5",
       0},  // a letter ends the blanks
      {"\xE3\x80"
       "9",
       0},  // a cut-short sequence is no blank
  };
  for (const Case& c : cases) EXPECT_EQ(ReadKbNumber(c.text), c.expected) << c.text;
  std::setlocale(LC_CTYPE, previous.c_str());
}

}  // namespace
