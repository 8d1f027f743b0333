// Checks OldDownloadFolder against a platform's table of saved folders and
// torrent names.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <span>

#include "base/core/utf8_path.h"
#include "ui/folder/folder_rules.h"

struct OldFolderCase {
  const char* saved;
  const char* name;
  const char* expected;  // null: nothing may be deleted
};

inline void ExpectOldDownloadFolders(std::span<const OldFolderCase> cases) {
  for (const OldFolderCase& c : cases) {
    std::optional<std::filesystem::path> old = folder::OldDownloadFolder(c.saved, c.name);
    if (c.expected) {
      ASSERT_TRUE(old) << c.name;
      EXPECT_EQ(PathToUtf8(*old), c.expected);
    } else {
      EXPECT_FALSE(old) << c.name;
    }
  }
}
