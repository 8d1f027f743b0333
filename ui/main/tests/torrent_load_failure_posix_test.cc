// The reading failure that only POSIX mode bits can make.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/sandbox.h"
#include "ui/main/torrent_load_failure.h"

namespace {

using testing_support::WriteFileBytes;

class TorrentLoadFailurePosixTest : public testing_support::SandboxTest {};

TEST_F(TorrentLoadFailurePosixTest, AFileThatCannotBeOpenedSaysSo) {
  if (geteuid() == 0) GTEST_SKIP() << "root opens every file";
  const auto file = Sandbox() / "download.torrent";
  WriteFileBytes(file, "d4:info");
  ::chmod(file.c_str(), 0);
  EXPECT_EQ(TorrentLoadFailureLine(file), "种子文件无法读取：没有权限打开它");
}

}  // namespace
