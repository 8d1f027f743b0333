#include "base/util/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "base/util/tests/comma_decimal_locale.h"

namespace {

struct SizeCase {
  std::int64_t bytes;
  const char* text;
};
void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.bytes << " bytes";
}

class FormatSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FormatSizeTest, WritesValueAndUnit) {
  const SizeCase& c = GetParam();
  EXPECT_EQ(FormatSize(c.bytes), c.text);
}

// The same text under a desktop set to write decimal commas.
TEST_P(FormatSizeTest, KeepsThePointUnderACommaLocale) {
  testing_support::CommaDecimalLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "no comma-decimal locale can be made here";
  const SizeCase& c = GetParam();
  EXPECT_EQ(FormatSize(c.bytes), c.text);
}

constexpr std::int64_t kKiB = 1024;
constexpr std::int64_t kPiB = kKiB * kKiB * kKiB * kKiB * kKiB;

INSTANTIATE_TEST_SUITE_P(
    Units, FormatSizeTest,
    ::testing::Values(SizeCase{0, "0.00 "},                              // no unit letter
                      SizeCase{1, "1.00 "},                              //
                      SizeCase{1024, "1024.00 "},                        // exactly 1024 stays
                      SizeCase{1025, "1.00 K"},                          // strictly above divides
                      SizeCase{1536, "1.50 K"},                          //
                      SizeCase{1572864, "1.50 M"},                       //
                      SizeCase{kKiB * kKiB, "1024.00 K"},                // 1024 K stays K
                      SizeCase{kKiB * kKiB * kKiB * kKiB, "1024.00 G"},  // 1024^4
                      SizeCase{kKiB * kKiB * kKiB * kKiB + 1, "1.00 T"},
                      SizeCase{kPiB * 1024, "1024.00 P"},  // the table ends at P
                      SizeCase{kPiB * 4096, "4096.00 P"},  // beyond stays in P
                      SizeCase{-5, "-5.00 "}));

struct DurationCase {
  std::int64_t seconds;
  const char* text;
};
void PrintTo(const DurationCase& c, std::ostream* os) {
  *os << c.seconds << " seconds";
}

class FormatDurationTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(FormatDurationTest, WritesHoursMinutesSeconds) {
  const DurationCase& c = GetParam();
  EXPECT_EQ(FormatDuration(c.seconds), c.text);
}

INSTANTIATE_TEST_SUITE_P(Fields, FormatDurationTest,
                         ::testing::Values(DurationCase{0, "00秒"},                  //
                                           DurationCase{5, "05秒"},                  //
                                           DurationCase{59, "59秒"},                 //
                                           DurationCase{60, "01分00秒"},             //
                                           DurationCase{125, "02分05秒"},            //
                                           DurationCase{3599, "59分59秒"},           //
                                           DurationCase{3600, "01小时00分00秒"},     //
                                           DurationCase{3725, "01小时02分05秒"},     //
                                           DurationCase{360000, "100小时00分00秒"},  // wider hours
                                           DurationCase{8640000000LL, "2400000小时00分00秒"}));

}  // namespace
