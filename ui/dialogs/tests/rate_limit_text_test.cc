#include "ui/dialogs/rate_limit_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dialogs::KbToBytesPerSecond;
using dialogs::LimitToKbText;
using dialogs::ReadKbNumber;

TEST(ReadKbNumber, ReadsLikeTheCRuntime) {
  struct Case {
    const char* text;
    long long expected;
  } cases[] = {
      {"200", 200},
      {"12abc", 12},    // digits up to the first other character
      {"  \t 42", 42},  // leading blanks
      {"+7", 7},
      {"-3", -3},
      {"abc", 0},  // no digits
      {"", 0},
      {"-", 0},
      {" - 5", 0},  // a blank after the sign ends the number
      {"1 000", 1},
      {"007", 7},
      {"99999999999999999999999", 9223372036854775807LL},  // saturates, no wrap
      {"-99999999999999999999999", -9223372036854775807LL},
      // U+13000 is no blank, though its low 16 bits are the ideographic space's.
      {"\U00013000"
       "5",
       0},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadKbNumber(c.text), c.expected) << c.text;
}

TEST(KbToBytesPerSecond, ScalesAndClampsToTheEngineRange) {
  struct Case {
    long long kb;
    int expected;
  } cases[] = {
      {0, 0},
      {1, 1024},
      {200, 204800},
      {-1, 0},  // negative means unlimited
      {-2097152, 0},
      {2097151, 2097151 * 1024},  // largest that fits
      {2097152, 2097151 * 1024},  // one more would wrap to a negative limit
      {4194304, 2097151 * 1024},  // would wrap to 0 (unlimited)
      {9223372036854775807LL, 2097151 * 1024},
  };
  for (const Case& c : cases) EXPECT_EQ(KbToBytesPerSecond(c.kb), c.expected) << c.kb;
}

TEST(LimitToKbText, DividesTruncating) {
  EXPECT_EQ(LimitToKbText(1536000), "1500");
  EXPECT_EQ(LimitToKbText(1000), "0");
  EXPECT_EQ(LimitToKbText(0), "0");
  EXPECT_EQ(LimitToKbText(-1), "0");  // the library's "unlimited"
  EXPECT_EQ(LimitToKbText(51200), "50");
  EXPECT_EQ(LimitToKbText(2147483647), "2097151");
}

}  // namespace
