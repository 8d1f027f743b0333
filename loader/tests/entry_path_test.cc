// Stored names, friendly and hostile, and where they may land.
#include "loader/unpack/entry_path.h"

#include <gtest/gtest.h>

#include "tests/support/sandbox.h"

namespace {

TEST(EntryPathTest, NamesStayBelowTheFolder) {
  struct Case {
    const char* stored;
    std::optional<std::string> relative;
  } cases[] = {
      {"union.db", "union.db"},
      {"/bramble", "bramble"},
      {"//abs", "abs"},
      {"\\back", "back"},
      {"\\\\server\\share", "server/share"},
      {"sub/file", "sub/file"},
      {"sub\\file", "sub/file"},
      {"./a/./b", "a/b"},
      {"sub/", "sub"},
      {"..", std::nullopt},
      {"../x", std::nullopt},
      {"a/../../x", std::nullopt},
      {"a/../x", std::nullopt},
      {"..\\x", std::nullopt},
      {"/..", std::nullopt},
      {"", std::nullopt},
      {"/", std::nullopt},
      {"./.", std::nullopt},
      {"...", "..."},
      {"..x", "..x"},
  };
  for (const Case& c : cases) {
    auto relative = EntryRelativePath(c.stored);
    ASSERT_EQ(relative.has_value(), c.relative.has_value()) << c.stored;
    if (relative) {
      EXPECT_EQ(relative->generic_string(), *c.relative) << c.stored;
      EXPECT_TRUE(relative->is_relative()) << c.stored;
    }
  }
}

class EntryFoldersTest : public testing_support::SandboxTest {};

TEST_F(EntryFoldersTest, LinksOnTheWayAreRefused) {
  const auto root = Sandbox() / "root";
  std::filesystem::create_directories(root / "real");
  std::filesystem::create_directories(Sandbox() / "elsewhere");
  std::error_code linked;
  std::filesystem::create_directory_symlink(Sandbox() / "elsewhere", root / "link", linked);
  if (linked) GTEST_SKIP() << "no symbolic links here: " << linked.message();

  EXPECT_TRUE(ParentsStayInside(root, "file"));
  EXPECT_TRUE(ParentsStayInside(root, "real/file"));
  EXPECT_TRUE(ParentsStayInside(root, "missing/deeper/file"));
  EXPECT_FALSE(ParentsStayInside(root, "link/file"));
  EXPECT_FALSE(ParentsStayInside(root, "link/deeper/file"));
  EXPECT_TRUE(ParentsStayInside(root, "link")) << "the last component is the entry's own";

  EXPECT_EQ(MakeFoldersInside(root, "new/deeper"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(root / "new" / "deeper"));
  EXPECT_EQ(MakeFoldersInside(root, "link/inside"), ELOOP);
  EXPECT_FALSE(std::filesystem::exists(Sandbox() / "elsewhere" / "inside"));
  testing_support::WriteFileBytes(root / "plain", "x");
  EXPECT_EQ(MakeFoldersInside(root, "plain/sub"), ENOTDIR);
}

}  // namespace
