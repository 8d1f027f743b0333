#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "base/system/special_folders.h"
#include "tests/support/sandbox.h"

namespace {

using testing_support::SandboxTest;
using testing_support::WriteFileBytes;

// Sets or clears environment variables for one test and restores them afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class SpecialFoldersTest : public SandboxTest {};

TEST_F(SpecialFoldersTest, LocalAppDataPrefersXdgDataHome) {
  ScopedEnv home("HOME", "/home/player");
  {
    ScopedEnv data("XDG_DATA_HOME", "/srv/data");
    EXPECT_EQ(LocalAppDataFolder(), std::filesystem::path("/srv/data"));
  }
  {
    ScopedEnv data("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(LocalAppDataFolder(), std::filesystem::path("/home/player/.local/share"));
  }
  ScopedEnv data("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(LocalAppDataFolder(), std::filesystem::path("/home/player/.local/share"));
  ScopedEnv noHome("HOME", nullptr);
  EXPECT_FALSE(LocalAppDataFolder().has_value());
}

TEST_F(SpecialFoldersTest, DesktopComesFromUserDirsElseHomeDesktop) {
  ScopedEnv home("HOME", Sandbox().c_str());
  ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(DesktopFolder(), Sandbox() / "Desktop");
  WriteFileBytes(Sandbox() / ".config" / "user-dirs.dirs",
                 "# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
                 "XDG_DESKTOP_DIR=\"$HOME/\xE6\xA1\x8C\xE9\x9D\xA2\"\n");
  EXPECT_EQ(DesktopFolder(), Sandbox() / "桌面");
  WriteFileBytes(Sandbox() / "cfg" / "user-dirs.dirs", "XDG_DESKTOP_DIR=\"/mnt/desk\"\n");
  ScopedEnv config2("XDG_CONFIG_HOME", (Sandbox() / "cfg").c_str());
  EXPECT_EQ(DesktopFolder(), std::filesystem::path("/mnt/desk"));
}

}  // namespace
