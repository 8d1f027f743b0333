#include "ui/dialogs/rate_limit_text.h"

#include <gtest/gtest.h>

namespace {

using dialogs::KbToBytesPerSecond;
using dialogs::LimitToKbText;
using dialogs::ReadKbNumber;

TEST(ReadKbNumber, ReadsLikeTheCRuntime) {
  struct Case {
    const wchar_t* text;
    long long expected;
  } cases[] = {
      {L"200", 200},
      {L"12abc", 12},    // digits up to the first other character
      {L"  \t 42", 42},  // leading blanks
      {L"+7", 7},
      {L"-3", -3},
      {L"abc", 0},  // no digits
      {L"", 0},
      {L"-", 0},
      {L" - 5", 0},  // a blank after the sign ends the number
      {L"1 000", 1},
      {L"007", 7},
      {L"99999999999999999999999", 9223372036854775807LL},  // saturates, no wrap
      {L"-99999999999999999999999", -9223372036854775807LL},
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
  EXPECT_EQ(LimitToKbText(1536000), L"1500");
  EXPECT_EQ(LimitToKbText(1000), L"0");
  EXPECT_EQ(LimitToKbText(0), L"0");
  EXPECT_EQ(LimitToKbText(-1), L"0");  // the library's "unlimited"
  EXPECT_EQ(LimitToKbText(51200), L"50");
  EXPECT_EQ(LimitToKbText(2147483647), L"2097151");
}

}  // namespace
