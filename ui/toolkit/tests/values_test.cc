#include "ui/toolkit/values.h"

#include <gtest/gtest.h>

namespace toolkit {
namespace {

TEST(ValuesTest, ParsesEachFormatAndRejectsMalformedText) {
  EXPECT_EQ(ParseSize("875,565"), (Size{875, 565}));
  EXPECT_EQ(ParseSize(" 1, 2 "), (Size{1, 2}));
  EXPECT_FALSE(ParseSize("875"));
  EXPECT_FALSE(ParseSize("875,565,1"));
  EXPECT_FALSE(ParseSize("a,b"));

  EXPECT_EQ(ParseRect("0,0,0,188"), (Rect{0, 0, 0, 188}));
  EXPECT_EQ(ParseRect("0,0,0,-1"), (Rect{0, 0, 0, -1}));
  EXPECT_FALSE(ParseRect("1,2,3"));
  EXPECT_FALSE(ParseRect("1,2,3,x"));

  EXPECT_EQ(ParseColor("#FF0E141A"), 0xFF0E141Au);
  EXPECT_EQ(ParseColor("#00FFFBF5"), 0x00FFFBF5u);  // alpha 00 stays as written
  EXPECT_EQ(ParseColor("#0E141A"), 0xFF0E141Au);    // six digits: opaque
  EXPECT_FALSE(ParseColor("FF0E141A"));
  EXPECT_FALSE(ParseColor("#FF0E1"));
  EXPECT_FALSE(ParseColor("#GG0E141A"));

  EXPECT_EQ(ParseBool("true"), true);
  EXPECT_EQ(ParseBool("false"), false);
  EXPECT_FALSE(ParseBool("yes"));

  EXPECT_EQ(ParseInt("-1"), -1);
  EXPECT_FALSE(ParseInt("12px"));
}

TEST(ValuesTest, ImagesTakePlainPathsOrTheOptionForm) {
  auto plain = ParseImage("skin\\downloader\\btn_Normal.png");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->file, "skin/downloader/btn_Normal.png");
  EXPECT_FALSE(plain->dest);
  EXPECT_FALSE(plain->source);

  auto option =
      ParseImage("file='skin\\downloader\\uncheck_Normal.png' dest='0,2,12,14' source='0,0,12,12'");
  ASSERT_TRUE(option);
  EXPECT_EQ(option->file, "skin/downloader/uncheck_Normal.png");
  EXPECT_EQ(option->dest, (Rect{0, 2, 12, 14}));
  EXPECT_EQ(option->source, (Rect{0, 0, 12, 12}));

  EXPECT_FALSE(ParseImage(""));
  EXPECT_FALSE(ParseImage("file='x.png' dest='1,2'"));
  EXPECT_FALSE(ParseImage("file='x.png"));
}

}  // namespace
}  // namespace toolkit
