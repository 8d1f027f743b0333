#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "base/system/special_folders.h"

namespace {

namespace fs = std::filesystem;

// The shell's answers against what the system tells every program in its
// environment, and the folders are there to be written to.
TEST(SpecialFoldersWin32, LocalAppDataAndTheDesktopAreTheUsersFolders) {
  const auto local = LocalAppDataFolder();
  ASSERT_TRUE(local);
  const wchar_t* fromEnvironment = _wgetenv(L"LOCALAPPDATA");
  ASSERT_NE(fromEnvironment, nullptr);
  EXPECT_TRUE(fs::equivalent(*local, fromEnvironment)) << local->string();

  const auto desktop = DesktopFolder();
  ASSERT_TRUE(desktop);
  EXPECT_TRUE(desktop->is_absolute());
  EXPECT_TRUE(fs::is_directory(*desktop)) << desktop->string();
}

}  // namespace
