#include <set>
#include <system_error>

#include "base/core/utf8_path.h"
#include "base/system/special_folders.h"
#include "ui/main/tests/window_test_desktop.h"

namespace fs = std::filesystem;

namespace window_test {

// The shell's desktop cannot be moved for one process: the test uses the
// Wine prefix's own and takes away what appeared there meanwhile.
struct TestDesktop::Saved {
  std::set<fs::path> before;
};

namespace {
std::set<fs::path> FilesIn(const fs::path& folder) {
  std::set<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    files.insert(it->path());
  return files;
}
}  // namespace

TestDesktop::TestDesktop(const fs::path& /*sandbox*/)
    : folder_(DesktopFolder().value_or(fs::path())), saved_(std::make_unique<Saved>()) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  saved_->before = FilesIn(folder_);
}

TestDesktop::~TestDesktop() {
  std::error_code ec;
  for (const fs::path& file : FilesIn(folder_)) {
    if (!saved_->before.count(file)) fs::remove(file, ec);
  }
}

fs::path TestDesktop::LauncherFor(const std::string& installIniName) const {
  return folder_ / PathFromUtf8(installIniName);
}

// Windows knows programs by their name; there are no execute bits to lose or gain.
void MakePlainFile(const fs::path& /*file*/) {}

bool IsRunnableLauncher(const fs::path& file) {
  return fs::is_regular_file(file);
}

bool IsPlainFile(const fs::path& file) {
  return fs::is_regular_file(file);
}

}  // namespace window_test
