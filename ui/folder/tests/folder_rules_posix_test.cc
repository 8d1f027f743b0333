// The folder rules where folders are POSIX paths and access is the mode bits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/sandbox.h"
#include "tests/support/unprivileged.h"
#include "ui/folder/folder_rules.h"
#include "ui/folder/tests/old_folder_check.h"

namespace {

namespace fs = std::filesystem;
using testing_support::SandboxTest;

// The default folder sits directly under the given root.
TEST(DefaultFolderOn, AppendsGameDownload) {
  EXPECT_EQ(folder::DefaultFolderOn("/home/user"), "/home/user/GameDownload");
  EXPECT_EQ(folder::DefaultFolderOn("/mnt/data/"), "/mnt/data/GameDownload");
  EXPECT_EQ(folder::DefaultFolderOn("/"), "/GameDownload");
  // An empty root still yields an absolute path, under "/".
  EXPECT_EQ(folder::DefaultFolderOn(""), "/GameDownload");  // no drive had room
}

// Only a single plain component may name the folder. An empty name, ".", "..", a climbing or
// nested name, or a relative or empty saved folder gives nothing, so nothing is deleted.
TEST(OldDownloadFolder, OnlyTheTorrentsOwnFolderInsideTheSavedOne) {
  const OldFolderCase cases[] = {
      {"/data/Games", "DemoGame", "/data/Games/DemoGame"},
      {"/data/游戏", "客户端", "/data/游戏/客户端"},
      {"/data/Games", "", nullptr},  // name unknown: never the saved folder itself
      {"/data/Games", ".", nullptr},
      {"/data/Games", "..", nullptr},
      {"/data/Games", "../etc", nullptr},  // a name cannot climb out
      {"/data/Games", "a/b", nullptr},
      {"Games", "DemoGame", nullptr},  // relative: no drive
      {"", "DemoGame", nullptr},
  };
  // The shared checker asserts each row's path, or its absence, and reports the name that failed.
  ExpectOldDownloadFolders(cases);
}

class WritableFolderPosixTest : public SandboxTest {};

// Mode bits alone decide here, so the checks run as a user other than the sandbox owner.
TEST_F(WritableFolderPosixTest, RefusesAFolderOfAnotherUser) {
  const fs::path locked = Sandbox() / "locked";
  const fs::path open = Sandbox() / "open";
  fs::create_directories(locked);
  fs::create_directories(open);
  // Other users must be able to reach into the sandbox. Otherwise both folders would be refused
  // and the second check could not pass.
  testing_support::OpenForOthers(Sandbox());
  // The locked folder gives other users read and search but no write, so a child may not be
  // created there.
  fs::permissions(locked, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(open, fs::perms::all);
  EXPECT_TRUE(testing_support::RunUnprivileged(
      [&] { return !folder::IsWritableFolder(folder::ToText(locked / "GameDownload")); }));
  EXPECT_TRUE(testing_support::RunUnprivileged(
      [&] { return folder::IsWritableFolder(folder::ToText(open / "GameDownload")); }));
}

}  // namespace
