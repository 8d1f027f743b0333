#include "base/core/folders.h"

#include <gtest/gtest.h>

#include <string>

#include "base/core/utf8_path.h"
#include "tests/support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using testing_support::SandboxTest;

TEST(ModuleFolder, IsTheFolderOfThisTestProgram) {
  const fs::path folder = GetModuleFolder();
  EXPECT_TRUE(fs::exists(folder / "base_core_tests") || fs::exists(folder / "base_core_tests.exe"));
  EXPECT_TRUE(folder.is_absolute());
  EXPECT_NE(folder.string().back(), '/');
}

class CreateFolderPathTest : public SandboxTest {
 protected:
  std::string Text(const fs::path& path) const { return PathToUtf8(path); }
};

TEST_F(CreateFolderPathTest, AbsoluteNestedPathStaysAbsolute) {
  const fs::path target = Sandbox() / "Games" / "Client";
  // Run from another folder: an absolute path must not be created relative to it.
  const fs::path elsewhere = Sandbox() / "cwd";
  fs::create_directories(elsewhere);
  const fs::path old = fs::current_path();
  fs::current_path(elsewhere);
  EXPECT_TRUE(CreateFolderPath(Text(target) + "/"));
  fs::current_path(old);
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_FALSE(fs::exists(elsewhere / Sandbox().relative_path()));
  // A second call with everything in place changes nothing.
  EXPECT_TRUE(CreateFolderPath(Text(target)));
  EXPECT_TRUE(fs::is_directory(target));
}

TEST_F(CreateFolderPathTest, BackslashesAndRepeatedSeparatorsSplitToo) {
  EXPECT_TRUE(CreateFolderPath(Text(Sandbox()) + "\\a\\\\b//c\\"));
  EXPECT_TRUE(fs::is_directory(Sandbox() / "a" / "b" / "c"));
}

TEST_F(CreateFolderPathTest, ChineseNamesAreCreatedInUtf8) {
  EXPECT_TRUE(CreateFolderPath(Text(Sandbox()) + "/\xE6\xB8\xB8\xE6\x88\x8F/客户端"));
  EXPECT_TRUE(fs::is_directory(Sandbox() / PathFromUtf8("游戏") / PathFromUtf8("客户端")));
}

TEST_F(CreateFolderPathTest, LongPathsAreCreatedWhole) {
  // Far past the 260 characters some systems once allowed for a whole path.
  std::string path = Text(Sandbox());
  fs::path expected = Sandbox();
  for (int level = 0; level < 12; ++level) {
    const std::string name(60, static_cast<char>('a' + level));
    path += "/" + name;
    expected /= name;
  }
  ASSERT_GT(path.size(), 700u);
  EXPECT_TRUE(CreateFolderPath(path));
  EXPECT_TRUE(fs::is_directory(expected));
}

TEST_F(CreateFolderPathTest, SaysWhenThePathIsNoFolderAtTheEnd) {
  testing_support::WriteFileBytes(Sandbox() / "file", "in the way");
  EXPECT_FALSE(CreateFolderPath(Text(Sandbox() / "file" / "below")));
  EXPECT_FALSE(CreateFolderPath(Text(Sandbox() / "file")));
  EXPECT_FALSE(CreateFolderPath(""));
}

}  // namespace
