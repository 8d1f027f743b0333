// Names that only Windows reads as leaving the folder: drive letters.
#include <gtest/gtest.h>

#include "loader/unpack/entry_path.h"

namespace {

TEST(EntryPathWin32Test, DrivesNeverTakeANameOutOfTheFolder) {
  const struct {
    const char* stored;
    const char* relative;  // nullptr: refused
  } cases[] = {
      {"D:evil", nullptr},         {"D:/evil", nullptr},
      {"C:\\Windows\\x", nullptr}, {"/D:evil", nullptr},
      {"sub/C:x", nullptr},        {"\\\\?\\C:\\x", nullptr},
      {"union.db", "union.db"},    {"/bramble.exe", "bramble.exe"},
  };
  for (const auto& c : cases) {
    const auto relative = EntryRelativePath(c.stored);
    ASSERT_EQ(relative.has_value(), c.relative != nullptr) << c.stored;
    if (relative) {
      EXPECT_EQ(relative->generic_string(), c.relative) << c.stored;
      EXPECT_FALSE(relative->has_root_name()) << c.stored;
    }
  }
}

}  // namespace
