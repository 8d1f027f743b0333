#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/system/atomic_file.h"
#include "tests/support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::SandboxTest;
using testing_support::WriteFileBytes;

class AtomicFilePosixTest : public SandboxTest {
 protected:
  mode_t ModeOf(const fs::path& file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return st.st_mode & 07777;
  }
  // Every name in the sandbox: a temporary file left behind shows here.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Sandbox()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(AtomicFilePosixTest, ModeIsKeptGivenOrTheDefault) {
  struct Case {
    const char* what;
    std::optional<mode_t> before;  // nullopt: no file yet
    std::optional<fs::perms> asked;
    mode_t expected;
  } cases[] = {
      {"new file", std::nullopt, std::nullopt, 0644},
      {"existing private file", 0600, std::nullopt, 0600},
      {"existing executable", 0750, std::nullopt, 0750},
      {"new file, mode given", std::nullopt, fs::perms(0755), 0755},
      {"existing file, mode given", 0600, fs::perms(0755), 0755},
  };
  ::umask(022);
  for (const Case& c : cases) {
    const fs::path file = Sandbox() / "state.ini";
    fs::remove(file);
    if (c.before) {
      WriteFileBytes(file, "old");
      ASSERT_EQ(::chmod(file.c_str(), *c.before), 0);
    }
    const Outcome status = ReplaceFileAtomically(file, std::string("new\0bytes", 9), c.asked);
    ASSERT_TRUE(status.ok()) << c.what << ": " << status.message();
    EXPECT_EQ(ReadFileBytes(file), std::string("new\0bytes", 9)) << c.what;
    EXPECT_EQ(ModeOf(file), c.expected) << c.what;
    EXPECT_EQ(Names(), std::vector<std::string>{"state.ini"}) << c.what;
  }
}

}  // namespace
