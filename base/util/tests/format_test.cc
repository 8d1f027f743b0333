#include "base/util/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace {

struct SizeCase {
  std::int64_t bytes;
  const wchar_t* text;
};
void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.bytes << " bytes";
}

class FormatSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FormatSizeTest, WritesValueAndUnit) {
  const SizeCase& c = GetParam();
  wchar_t out[64];
  EXPECT_EQ(std::wstring(FormatSize(c.bytes, out)), c.text);
  EXPECT_EQ(FormatSizeText(c.bytes), c.text);
}

constexpr std::int64_t kKiB = 1024;
constexpr std::int64_t kPiB = kKiB * kKiB * kKiB * kKiB * kKiB;

INSTANTIATE_TEST_SUITE_P(
    Units, FormatSizeTest,
    ::testing::Values(SizeCase{0, L"0.00 "},                              // no unit letter
                      SizeCase{1, L"1.00 "},                              //
                      SizeCase{1024, L"1024.00 "},                        // exactly 1024 stays
                      SizeCase{1025, L"1.00 K"},                          // strictly above divides
                      SizeCase{1536, L"1.50 K"},                          //
                      SizeCase{1572864, L"1.50 M"},                       //
                      SizeCase{kKiB * kKiB, L"1024.00 K"},                // 1024 K stays K
                      SizeCase{kKiB * kKiB * kKiB * kKiB, L"1024.00 G"},  // 1024^4
                      SizeCase{kKiB * kKiB * kKiB * kKiB + 1, L"1.00 T"},
                      SizeCase{kPiB * 1024, L"1024.00 P"},  // the table ends at P
                      SizeCase{kPiB * 4096, L"4096.00 P"},  // beyond stays in P
                      SizeCase{-5, L"-5.00 "}));

TEST(FormatSizeBufferTest, StopsAtCapacityAndTerminates) {
  wchar_t out[5];
  std::wmemset(out, L'x', 5);
  FormatSize(1572864, out, 5);  // "1.50 M" cut to four characters
  EXPECT_EQ(std::wstring(out), L"1.50");
  wchar_t untouched[1] = {L'y'};
  FormatSize(1, untouched, 0);
  EXPECT_EQ(untouched[0], L'y');
}

struct DurationCase {
  std::int64_t seconds;
  const wchar_t* text;
};
void PrintTo(const DurationCase& c, std::ostream* os) {
  *os << c.seconds << " seconds";
}

class FormatDurationTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(FormatDurationTest, WritesHoursMinutesSeconds) {
  const DurationCase& c = GetParam();
  wchar_t out[64];
  FormatDuration(c.seconds, out);
  EXPECT_EQ(std::wstring(out), c.text);
  EXPECT_EQ(FormatDurationText(c.seconds), c.text);
}

INSTANTIATE_TEST_SUITE_P(Fields, FormatDurationTest,
                         ::testing::Values(DurationCase{0, L"00秒"},                  //
                                           DurationCase{5, L"05秒"},                  //
                                           DurationCase{59, L"59秒"},                 //
                                           DurationCase{60, L"01分00秒"},             //
                                           DurationCase{125, L"02分05秒"},            //
                                           DurationCase{3599, L"59分59秒"},           //
                                           DurationCase{3600, L"01小时00分00秒"},     //
                                           DurationCase{3725, L"01小时02分05秒"},     //
                                           DurationCase{360000, L"100小时00分00秒"},  // wider hours
                                           DurationCase{8640000000LL, L"2400000小时00分00秒"}));

}  // namespace
