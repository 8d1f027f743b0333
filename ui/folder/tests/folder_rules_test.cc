/*
 * Tests for the platform-independent folder rules: the extra space a download needs, the folder
 * the chooser opens at, and whether a folder may be written into. Each check runs in a fresh
 * sandbox folder, so paths that exist, paths that do not, and files standing in for folders can be
 * laid out per test.
 */
#include "ui/folder/folder_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "base/core/utf8_path.h"
#include "tests/support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using testing_support::SandboxTest;

// The reserve is a fifth of the torrent's size, rounded up, on top of the size itself. For
// example, 11 gives 13.2, which becomes 14, and 1 gives 2. A size of zero or below needs nothing.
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
  // Streaming the total into the failure message names the row that failed.
  for (const Case& c : cases) EXPECT_EQ(folder::RequiredSpace(c.total), c.required) << c.total;
}

class DialogStartFolderTest : public SandboxTest {};

// The cases show the walk: a missing start climbs to its nearest existing ancestor. A ".." or "."
// part is resolved first, and a file part counts as missing, so its parent is taken.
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
      {PathToUtf8(games), desktop, games},
      {PathToUtf8(games / "GameDownload" / "deeper"), desktop, games},
      {PathToUtf8(games) + "/../games/./new", desktop, games},
      {PathToUtf8(Sandbox() / "file" / "below"), desktop, Sandbox()},  // a file is no folder
      {"relative/GameDownload", desktop, desktop},
      {"", desktop, desktop},
      {"", Sandbox() / "no-desktop", home},
      {"", std::nullopt, home},
  };
  // A relative or empty start falls back to the desktop if that folder exists, and to home
  // otherwise.
  for (const auto& c : cases)
    EXPECT_EQ(folder::DialogStartFolder(c.start, c.desktop, home), c.expected) << c.start;
}

class WritableFolderTest : public SandboxTest {};

// The folder itself need not exist yet: "new/deeper" passes because its nearest existing ancestor
// is writable. A file on the way fails, and so does any relative or empty text.
TEST_F(WritableFolderTest, NeedsAnAbsoluteFolderWeMayWriteInto) {
  const fs::path file = Sandbox() / "file";
  testing_support::WriteFileBytes(file, "x");
  EXPECT_TRUE(folder::IsWritableFolder(folder::ToText(Sandbox())));
  EXPECT_TRUE(folder::IsWritableFolder(folder::ToText(Sandbox() / "new" / "deeper")));
  EXPECT_FALSE(folder::IsWritableFolder(folder::ToText(file / "below")));  // a file in the way
  EXPECT_FALSE(folder::IsWritableFolder("relative/GameDownload"));
  EXPECT_FALSE(folder::IsWritableFolder(""));
}

}  // namespace
