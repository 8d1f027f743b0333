// The download folder's disk fills up midway: the window neither stalls
// silently nor shows the error box; the download waits, and goes on by itself
// once the player has freed room. The folder is a small tmpfs in the test
// program's private mount namespace.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "tests/e2e/e2e_fixture.h"
#include "tests/support/private_mounts.h"
#include "ui/skin/ids/downloader_ids.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::WaitFor;

// Writes zeros to file until the file system refuses more.
void FillUp(const fs::path& file) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  const std::string block(1 << 16, '\0');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  // The last partial block: byte by byte until none fits.
  while (::write(fd, block.data(), 1) == 1) {
  }
  ::close(fd);
}

std::uint64_t TreeBytes(const fs::path& root) {
  std::uint64_t bytes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) bytes += entry.file_size();
  return bytes;
}

TEST_F(DownloaderTest, AFullDiskPausesTheDownloadUntilThereIsRoomAgain) {
  if (!testing_support::PrivateMountsAvailable())
    GTEST_SKIP() << "needs a private mount namespace (root) for a small tmpfs";
  const std::uint64_t game = TreeBytes(DemoPayload());
  // Room for the start's space check (1.2 times the game), and some more.
  testing_support::TmpfsMount disk(install_->DefaultDownloadFolder(), game * 3 / 2);
  ASSERT_TRUE(disk.Mounted()) << disk.Error();
  StartSwarm(/*seederLimit=*/4 * 1024 * 1024, /*webSeed=*/false);
  ASSERT_TRUE(install_->Start());
  ASSERT_TRUE(WaitForEvent("open", 30s));
  ASSERT_TRUE(Click(downloader_ids::kBtnStart));
  ASSERT_TRUE(WaitForEvent("progress", 60s)) << install_->Log();

  // Midway another program takes every byte left.
  const fs::path filler = install_->DefaultDownloadFolder() / "filler";
  ASSERT_NO_FATAL_FAILURE(FillUp(filler));
  ASSERT_TRUE(WaitFor(
      [&] { return install_->Log().find("disk full: download paused") != std::string::npos; }, 60s))
      << install_->Log();
  EXPECT_FALSE(WindowExists("游戏下载器")) << "a full disk is no error";
  EXPECT_TRUE(install_->Running());
  const std::vector<std::string> events = Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "finish"), 0);

  // The player frees room; no click needed.
  fs::remove(filler);
  ASSERT_TRUE(WaitForEvent("finish", 180s)) << install_->Log();
  EXPECT_NE(install_->Log().find("disk space back: download resumed"), std::string::npos);
  EXPECT_FALSE(WindowExists("游戏下载器"));
  for (const auto& entry : fs::recursive_directory_iterator(DemoPayload())) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), DemoPayload());
    // union.db is replaced by the channel's copy at completion.
    if (relative.filename() == "union.db") continue;
    EXPECT_TRUE(ReadFileBytes(entry.path()) ==
                ReadFileBytes(install_->DefaultDownloadFolder() / relative))
        << relative;
  }
  install_->Signal(SIGTERM);
  EXPECT_EQ(install_->WaitForExit(20s), 0);
}

}  // namespace
}  // namespace e2e
