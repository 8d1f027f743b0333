#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "ui/main/tests/window_test_desktop.h"

namespace fs = std::filesystem;

namespace window_test {

struct TestDesktop::Saved {
  std::vector<std::pair<std::string, std::optional<std::string>>> variables;
};

TestDesktop::TestDesktop(const fs::path& sandbox) : saved_(std::make_unique<Saved>()) {
  for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
    const char* value = std::getenv(name);
    saved_->variables.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  ::setenv("HOME", (sandbox / "home").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (sandbox / "home" / ".config").c_str(), 1);
  folder_ = sandbox / "home" / "Desktop";
  fs::create_directories(folder_);
}

TestDesktop::~TestDesktop() {
  for (const auto& [name, value] : saved_->variables) {
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
}

fs::path TestDesktop::LauncherFor(const std::string& installIniName) const {
  return folder_ / fs::path(installIniName).replace_extension(".desktop");
}

void MakePlainFile(const fs::path& file) {
  fs::permissions(file, fs::perms(0644));
}

bool IsRunnableLauncher(const fs::path& file) {
  return (fs::status(file).permissions() & fs::perms::mask) == fs::perms(0755);
}

bool IsPlainFile(const fs::path& file) {
  return (fs::status(file).permissions() & fs::perms::mask) == fs::perms(0644);
}

}  // namespace window_test
