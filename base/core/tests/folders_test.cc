#include "base/core/folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "base/core/text.h"
#include "tests/support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using testing_support::SandboxTest;

TEST(ModuleFolder, IsTheFolderOfThisTestProgram) {
  wchar_t buffer[kMaxPath];
  ASSERT_TRUE(GetModuleFolder(buffer, kMaxPath));
  const fs::path folder = ModuleFolder();
  EXPECT_EQ(WideToUtf8(buffer), folder.string());
  EXPECT_TRUE(fs::exists(folder / "base_core_tests"));
  EXPECT_NE(folder.string().back(), '/');
}

TEST(ModuleFolder, CapacityMustHoldTheTerminator) {
  const std::size_t length = ModuleFolder().string().size();  // ASCII build folders
  std::wstring buffer(length + 1, L'#');
  EXPECT_FALSE(GetModuleFolder(buffer.data(), length));
  EXPECT_EQ(buffer, std::wstring(length + 1, L'#'));  // nothing written when refused
  EXPECT_TRUE(GetModuleFolder(buffer.data(), length + 1));
  EXPECT_EQ(buffer[length], L'\0');
  EXPECT_FALSE(GetModuleFolder(nullptr, 100));
}

class CreateFolderPathTest : public SandboxTest {};

TEST_F(CreateFolderPathTest, AbsoluteNestedPathStaysAbsolute) {
  const fs::path target = Sandbox() / "Games" / "Client";
  // Run from another folder: an absolute path must not be created relative to it.
  const fs::path elsewhere = Sandbox() / "cwd";
  fs::create_directories(elsewhere);
  const fs::path old = fs::current_path();
  fs::current_path(elsewhere);
  EXPECT_TRUE(CreateFolderPath(Utf8ToWide(target.string() + "/")));
  fs::current_path(old);
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_FALSE(fs::exists(elsewhere / Sandbox().relative_path()));
  // A second call with everything in place changes nothing.
  EXPECT_TRUE(CreateFolderPath(Utf8ToWide(target.string())));
  EXPECT_TRUE(fs::is_directory(target));
}

TEST_F(CreateFolderPathTest, BackslashesAndRepeatedSeparatorsSplitToo) {
  const std::wstring path = Utf8ToWide(Sandbox().string()) + L"\\a\\\\b//c\\";
  EXPECT_TRUE(CreateFolderPath(path));
  EXPECT_TRUE(fs::is_directory(Sandbox() / "a" / "b" / "c"));
}

TEST_F(CreateFolderPathTest, ChineseNamesAreCreatedInUtf8) {
  EXPECT_TRUE(CreateFolderPath(Utf8ToWide(Sandbox().string()) + L"/游戏/客户端"));
  EXPECT_TRUE(fs::is_directory(Sandbox() / "游戏" / "客户端"));
}

TEST_F(CreateFolderPathTest, OverlongInputIsRefusedWithoutCreatingAnything) {
  std::wstring path = Utf8ToWide(Sandbox().string()) + L"/x/";
  path += std::wstring(kMaxPath, L'y');
  EXPECT_FALSE(CreateFolderPath(path));
  EXPECT_FALSE(fs::exists(Sandbox() / "x"));
}

}  // namespace
