// The "UT" extra field as other archivers write it: more than one block, the
// three times, and blocks shorter than their flags promise.
#include "base/archive/zip_times.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ZipTimesTest, ExtendedTimestampField) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> extra;
    std::optional<std::int64_t> modified, accessed, created;
    bool found;
  } cases[] = {
      {"modification only",
       {0x55, 0x54, 5, 0, 1, 0x00, 0xf1, 0x53, 0x65},
       0x6553f100,
       {},
       {},
       true},
      {"all three after another block",
       {0x75, 0x78, 1, 0, 9, 0x55, 0x54, 13, 0, 7, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0},
       1,
       2,
       3,
       true},
      {"flags promise more than the block holds",
       {0x55, 0x54, 5, 0, 3, 9, 0, 0, 0},
       9,
       {},
       {},
       true},
      {"negative times (before 1970)",
       {0x55, 0x54, 5, 0, 1, 0xff, 0xff, 0xff, 0xff},
       -1,
       {},
       {},
       true},
      {"block longer than the field", {0x55, 0x54, 50, 0, 1, 1, 0, 0, 0}, {}, {}, {}, false},
      {"no UT block", {0x75, 0x78, 1, 0, 9}, {}, {}, {}, false},
      {"empty", {}, {}, {}, {}, false},
  };
  for (const Case& c : cases) {
    auto times = FindExtendedTimestamp(c.extra);
    ASSERT_EQ(times.has_value(), c.found) << c.what;
    if (!times) continue;
    EXPECT_EQ(times->modified, c.modified) << c.what;
    EXPECT_EQ(times->accessed, c.accessed) << c.what;
    EXPECT_EQ(times->created, c.created) << c.what;
  }
}

}  // namespace
