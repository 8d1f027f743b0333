// The package on a player's desktop: a machine with GTK 3 and WebKitGTK 4.1
// and none of the libraries the build machine has besides (development
// packages, libtorrent, libcurl, ...). Everything the shipped programs load
// must come from that desktop or from the package itself.
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/support/runtime/desktop_only.h"
#include "ui/skin/ids/downloader_ids.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing_support::DesktopOnlyOptions;
using testing_support::ReadFileBytes;
using testing_support::RunDesktopOnly;
using testing_support::WaitFor;

bool IsElfFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char magic[4] = {};
  in.read(magic, sizeof magic);
  return in && std::string(magic, 4) == "\177ELF";
}

// Processes whose program is the given file (started by thistle, not by the test).
std::vector<pid_t> ProcessesRunning(const fs::path& program) {
  std::vector<pid_t> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const fs::path exe = fs::read_symlink(entry.path() / "exe", ec);
    if (!ec && exe == program) found.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return found;
}

// What a run left outside the places it may write: the program folder, the
// download folder and the desktop launcher. Folders on the way to those are
// fine; anything else is named (a folder of its own once, without its content).
std::vector<fs::path> StraysBeside(const std::vector<fs::path>& roots,
                                   const std::vector<fs::path>& allowed) {
  auto within = [](const fs::path& path, const fs::path& folder) {
    const auto [end, unused] =
        std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
  };
  std::vector<fs::path> strays;
  for (const fs::path& root : roots) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      const fs::path path = it->path();
      if (std::any_of(allowed.begin(), allowed.end(),
                      [&](const fs::path& place) { return within(path, place); })) {
        it.disable_recursion_pending();
        continue;
      }
      const bool onTheWay = std::any_of(allowed.begin(), allowed.end(),
                                        [&](const fs::path& place) { return within(place, path); });
      if (onTheWay && it->is_directory(ec)) continue;
      strays.push_back(path);
      it.disable_recursion_pending();
    }
  }
  return strays;
}

class DesktopRuntimeTest : public DownloaderTest {
 protected:
  void TearDown() override {
    const fs::path bramble = install_ ? install_->Folder() / "bramble" : fs::path();
    if (!bramble.empty() && !WaitFor([&] { return ProcessesRunning(bramble).empty(); }, 1s)) {
      for (pid_t pid : ProcessesRunning(bramble)) ::kill(pid, SIGKILL);
      WaitFor([&] { return ProcessesRunning(bramble).empty(); }, 10s);
    }
    DownloaderTest::TearDown();
  }

  DesktopOnlyOptions PlayerEnvironment() const {
    DesktopOnlyOptions options;
    options.environment = {"HOME=" + install_->Home().string(),
                           "XDG_DATA_HOME=" + (Sandbox() / "data").string(), "NO_AT_BRIDGE=1",
                           "GSETTINGS_BACKEND=memory"};
    return options;
  }
};

TEST_F(DesktopRuntimeTest, EveryShippedProgramFindsItsLibrariesOnTheDesktop) {
  std::size_t checked = 0;
  for (const auto& entry : fs::directory_iterator(install_->Folder())) {
    if (!entry.is_regular_file() || !IsElfFile(entry.path())) continue;
    ++checked;
    const auto run = RunDesktopOnly({"/usr/bin/ldd", entry.path().string()});
    EXPECT_EQ(run.exitCode, 0) << entry.path() << "\n" << run.output << run.errors;
    EXPECT_EQ(run.output.find("not found"), std::string::npos) << entry.path() << "\n"
                                                               << run.output;
  }
  // bramble, the crash sender and the web extension at least.
  EXPECT_GE(checked, 3u);
}

// A desktop without libcrypto (Debian's libssl3): GTK and WebKitGTK load, but
// bramble could not. thistle says so on standard error and in a window, and
// starts nothing.
TEST_F(DesktopRuntimeTest, AMissingLibraryOfTheDownloaderIsNamedAndNothingStarts) {
  fs::remove_all(Sandbox() / "data");
  DesktopOnlyOptions options = PlayerEnvironment();
  options.hiddenPackages = {"libssl3"};
  const auto thistle = RunDesktopOnly({BRAMBLE_THISTLE}, options);
  EXPECT_EQ(thistle.exitCode, 69) << thistle.output << thistle.errors;
  // Both libraries of the package; which one the loader misses first depends
  // on the order the programs name them.
  EXPECT_TRUE(thistle.errors.find("lacks a working libssl.so.3") != std::string::npos ||
              thistle.errors.find("lacks a working libcrypto.so.3") != std::string::npos)
      << thistle.errors;
  EXPECT_EQ(thistle.output.find("ShellExecute:"), std::string::npos) << thistle.output;
  auto box = FindWindow("Game downloader", 30s);
  ASSERT_TRUE(box) << "no message window";
  PressKey(*box, "Return");
  EXPECT_TRUE(WaitFor([] { return !WindowExists("Game downloader"); }, 10s));
  EXPECT_TRUE(ProcessesRunning(install_->Folder() / "bramble").empty());
}

TEST_F(DesktopRuntimeTest, FirstRunFromThistleDownloadsFinishesAndPlacesTheLauncher) {
  // The seeders keep their own copy of the torrent, so that thistle starts from
  // an empty data folder, as on a first run.
  const fs::path torrent = Sandbox() / "seed.torrent";
  fs::copy_file(install_->Folder() / "download.torrent", torrent);
  swarm::Options swarmOptions;
  swarmOptions.torrent = torrent;
  swarmOptions.payloadParent = DemoPayload();
  swarmOptions.workFolder = Sandbox() / "swarm";
  swarmOptions.ariaSeeders = 1;
  auto started = swarm::Swarm::Start(swarmOptions);
  ASSERT_TRUE(started) << started.outcome().message();
  swarm_ = std::move(*started);
  fs::remove_all(Sandbox() / "data");

  const auto thistle = RunDesktopOnly({BRAMBLE_THISTLE}, PlayerEnvironment());
  ASSERT_EQ(thistle.exitCode, 0) << thistle.output << thistle.errors;
  ASSERT_NE(thistle.output.find("ShellExecute:"), std::string::npos) << thistle.output;

  ASSERT_TRUE(FindWindow("DownLoader", 60s)) << install_->Log();
  ASSERT_TRUE(WaitForEvent("open", 30s)) << install_->Log();
  ASSERT_TRUE(Click(downloader_ids::kBtnStart));
  ASSERT_TRUE(WaitForEvent("finish", 180s)) << install_->Log();
  EXPECT_TRUE(WaitForDesktopLauncher(10s)) << install_->Log();
  EXPECT_EQ(ReadFileBytes(GameFolder() / "union.db"),
            ReadFileBytes(install_->Folder() / "union.db"));

  // "开始游戏" starts the game's launcher, and the downloader ends by itself.
  ASSERT_TRUE(Click(downloader_ids::kBtnInstall));
  ASSERT_TRUE(WaitForEvent("launch", 20s));
  EXPECT_TRUE(WaitFor([&] { return fs::exists(GameFolder() / "launched.txt"); }, 10s));
  EXPECT_TRUE(
      WaitFor([&] { return ProcessesRunning(install_->Folder() / "bramble").empty(); }, 30s));

  // Nothing of the run outside the program folder, the download folder and
  // the launcher: not the web view's storage, caches or cookies either.
  std::vector<fs::path> allowed = {install_->Folder(), install_->DefaultDownloadFolder()};
  for (const auto& entry : fs::directory_iterator(install_->Desktop()))
    if (entry.path().extension() == ".desktop") allowed.push_back(entry.path());
  const auto strays = StraysBeside({install_->Home(), Sandbox() / "data"}, allowed);
  std::string named;
  for (const auto& stray : strays) named += stray.string() + "\n";
  EXPECT_TRUE(strays.empty()) << named;
}

}  // namespace
}  // namespace e2e
