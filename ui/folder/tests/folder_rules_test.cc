#include "ui/folder/folder_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/sandbox.h"
#include "tests/support/unprivileged.h"

namespace {

namespace fs = std::filesystem;
using testing_support::SandboxTest;

TEST(RequiredSpace, AddsAFifthRoundedUp) {
  struct Case {
    std::int64_t total;
    std::uint64_t required;
  } cases[] = {
      {3000000000LL, 3600000000ULL},
      {0, 0},
      {-5, 0},
      {1, 2},  // 1.2 rounds up
      {5, 6},
      {10, 12},
      {11, 14},                       // 13.2
      {5000000000LL, 6000000000ULL},  // beyond 32 bits
  };
  for (const Case& c : cases) EXPECT_EQ(folder::RequiredSpace(c.total), c.required) << c.total;
}

TEST(DefaultFolderOn, AppendsGameDownload) {
  EXPECT_EQ(folder::DefaultFolderOn("/home/user"), "/home/user/GameDownload");
  EXPECT_EQ(folder::DefaultFolderOn("/mnt/data/"), "/mnt/data/GameDownload");
  EXPECT_EQ(folder::DefaultFolderOn("/"), "/GameDownload");
  EXPECT_EQ(folder::DefaultFolderOn(""), "/GameDownload");  // no drive had room
}

TEST(OldDownloadFolder, OnlyTheTorrentsOwnFolderInsideTheSavedOne) {
  struct Case {
    const char* saved;
    const char* name;
    const char* expected;  // null: nothing may be deleted
  } cases[] = {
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
  for (const Case& c : cases) {
    std::optional<fs::path> old = folder::OldDownloadFolder(c.saved, c.name);
    if (c.expected) {
      ASSERT_TRUE(old) << c.name;
      EXPECT_EQ(old->string(), c.expected);
    } else {
      EXPECT_FALSE(old) << c.name;
    }
  }
}

class DialogStartFolderTest : public SandboxTest {};

TEST_F(DialogStartFolderTest, OpensAtTheNearestFolderThatExists) {
  const fs::path games = Sandbox() / "games";
  const fs::path desktop = Sandbox() / "desktop";
  const fs::path home = Sandbox() / "home";
  fs::create_directories(games);
  fs::create_directories(desktop);
  testing_support::WriteFileBytes(Sandbox() / "file", "x");
  const struct {
    std::string start;
    std::optional<fs::path> desktop;
    fs::path expected;
  } cases[] = {
      {games.string(), desktop, games},
      {(games / "GameDownload" / "deeper").string(), desktop, games},
      {games.string() + "/../games/./new", desktop, games},
      {(Sandbox() / "file" / "below").string(), desktop, Sandbox()},  // a file is no folder
      {"relative/GameDownload", desktop, desktop},
      {"", desktop, desktop},
      {"", Sandbox() / "no-desktop", home},
      {"", std::nullopt, home},
  };
  for (const auto& c : cases)
    EXPECT_EQ(folder::DialogStartFolder(c.start, c.desktop, home), c.expected) << c.start;
}

class WritableFolderTest : public SandboxTest {};

TEST_F(WritableFolderTest, NeedsAnAbsoluteFolderWeMayWriteInto) {
  const fs::path file = Sandbox() / "file";
  testing_support::WriteFileBytes(file, "x");
  EXPECT_TRUE(folder::IsWritableFolder(folder::ToText(Sandbox())));
  EXPECT_TRUE(folder::IsWritableFolder(folder::ToText(Sandbox() / "new" / "deeper")));
  EXPECT_FALSE(folder::IsWritableFolder(folder::ToText(file / "below")));  // a file in the way
  EXPECT_FALSE(folder::IsWritableFolder("relative/GameDownload"));
  EXPECT_FALSE(folder::IsWritableFolder(""));
}

TEST_F(WritableFolderTest, RefusesAFolderOfAnotherUser) {
  const fs::path locked = Sandbox() / "locked";
  const fs::path open = Sandbox() / "open";
  fs::create_directories(locked);
  fs::create_directories(open);
  testing_support::OpenForOthers(Sandbox());
  fs::permissions(locked, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(open, fs::perms::all);
  EXPECT_TRUE(testing_support::RunUnprivileged(
      [&] { return !folder::IsWritableFolder(folder::ToText(locked / "GameDownload")); }));
  EXPECT_TRUE(testing_support::RunUnprivileged(
      [&] { return folder::IsWritableFolder(folder::ToText(open / "GameDownload")); }));
}

}  // namespace
