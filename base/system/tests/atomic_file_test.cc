#include "base/system/atomic_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/core/utf8_path.h"
#include "tests/support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::SandboxTest;
using testing_support::WriteFileBytes;

class AtomicFileTest : public SandboxTest {
 protected:
  // Every name in the sandbox: a temporary file left behind shows here.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Sandbox()))
      names.push_back(PathToUtf8(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(AtomicFileTest, NewAndExistingFilesGetTheWholeContent) {
  struct Case {
    const char* what;
    const char* name;
    std::optional<std::string> before;
  } cases[] = {
      {"new file", "state.ini", std::nullopt},
      {"existing longer file", "state.ini", std::string(5000, 'x')},
      {"Chinese name", "\xE4\xB8\x8B\xE8\xBD\xBD.ini", std::string("old")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = Sandbox() / PathFromUtf8(c.name);
    if (c.before) WriteFileBytes(file, *c.before);
    const Outcome status = ReplaceFileAtomically(file, std::string("new\0bytes", 9));
    ASSERT_TRUE(status.ok()) << status.message();
    EXPECT_EQ(ReadFileBytes(file), std::string("new\0bytes", 9));
    EXPECT_EQ(Names(), std::vector<std::string>{c.name});
    fs::remove(file);
  }
}

TEST_F(AtomicFileTest, FailureLeavesTheTargetAndNoTemporaryFile) {
  const fs::path file = Sandbox() / "state.ini";
  WriteFileBytes(file, "kept");
  // The target is a folder: the rename over it fails after the bytes were written.
  const fs::path folder = Sandbox() / "a folder";
  fs::create_directory(folder);
  Outcome status = ReplaceFileAtomically(folder, "new");
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.system_error(), 0);
  EXPECT_NE(status.message().find(folder.string()), std::string::npos) << status.message();
  EXPECT_TRUE(fs::is_directory(folder));

  // No folder to put the temporary file in.
  status = ReplaceFileAtomically(Sandbox() / "missing" / "state.ini", "new");
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.system_error(), ENOENT);

  EXPECT_EQ(ReadFileBytes(file), "kept");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a folder", "state.ini"}));
}

}  // namespace
