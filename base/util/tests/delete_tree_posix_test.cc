#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/util/delete_tree.h"
#include "tests/support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

class DeleteFolderTreeTest : public testing_support::SandboxTest {
 protected:
  void TearDown() override {
    for (const auto& file : immutable_) SetImmutable(file, false);
    SandboxTest::TearDown();
  }

  // The nearest thing here to a file another program holds open: the kernel
  // refuses to delete it. Needs root and a file system that supports the flag.
  static bool SetImmutable(const fs::path& file, bool on) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return done;
  }

  std::vector<fs::path> immutable_;
};

TEST_F(DeleteFolderTreeTest, RemovesNestedFoldersAndReadOnlyEntries) {
  const fs::path root = Sandbox() / "GameDownload" / "Game";
  WriteFileBytes(root / "GameLauncher.exe", "launcher");
  WriteFileBytes(root / "data" / "pack01.bin", "bytes");
  WriteFileBytes(root / "data" / "deep" / "deeper" / "file.txt", "x");
  fs::create_directories(root / "empty");
  WriteFileBytes(root / ".hidden", "h");
  WriteFileBytes(root / "name with blanks & 中文.txt", "c");
  // Read-only here means without owner write bits, on files and folders alike.
  WriteFileBytes(root / "readonly" / "locked.txt", "r");
  fs::permissions(root / "readonly" / "locked.txt", fs::perms::owner_read);
  fs::permissions(root / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
  fs::create_directories(root / "closed");
  fs::permissions(root / "closed", fs::perms::none);

  testing::internal::CaptureStdout();
  DeleteFolderTree(root);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(fs::exists(fs::symlink_status(root)));
  EXPECT_TRUE(fs::exists(Sandbox() / "GameDownload"));  // only the folder given goes
}

TEST_F(DeleteFolderTreeTest, RemovesLinksButNeverWhatTheyPointTo) {
  const fs::path outside = Sandbox() / "outside";
  WriteFileBytes(outside / "keep.txt", "precious");
  WriteFileBytes(outside / "sub" / "keep2.txt", "precious too");
  const fs::path root = Sandbox() / "tree";
  fs::create_directories(root / "inner");
  fs::create_directory_symlink(outside, root / "folder-link");
  fs::create_directory_symlink(outside, root / "inner" / "nested-link");
  fs::create_symlink(outside / "keep.txt", root / "file-link");
  fs::create_symlink(Sandbox() / "nowhere", root / "dangling");

  DeleteFolderTree(root);
  EXPECT_FALSE(fs::exists(fs::symlink_status(root)));
  EXPECT_EQ(ReadFileBytes(outside / "keep.txt"), "precious");
  EXPECT_EQ(ReadFileBytes(outside / "sub" / "keep2.txt"), "precious too");

  // A link given as the folder itself is not followed either.
  fs::create_directory_symlink(outside, Sandbox() / "top-link");
  DeleteFolderTree(Sandbox() / "top-link");
  DeleteFolderTree(fs::path((Sandbox() / "top-link").string() + "/"));
  EXPECT_EQ(ReadFileBytes(outside / "keep.txt"), "precious");
}

TEST_F(DeleteFolderTreeTest, ReachesPathsLongerThanTheSystemLimit) {
  // 80 levels of 100-character names: about 8 000 characters, twice PATH_MAX.
  const std::string name(100, 'd');
  int fd = open(Sandbox().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(mkdirat(fd, "long", 0755), 0);
  int current = openat(fd, "long", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  close(fd);
  for (int level = 0; level < 80; ++level) {
    ASSERT_EQ(mkdirat(current, name.c_str(), 0755), 0);
    const int next = openat(current, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int file = openat(current, "f.bin", O_WRONLY | O_CREAT | O_CLOEXEC, 0444);
    close(file);
    close(current);
    current = next;
    ASSERT_GE(current, 0);
  }
  close(current);

  DeleteFolderTree(Sandbox() / "long");
  EXPECT_FALSE(fs::exists(Sandbox() / "long"));
}

TEST_F(DeleteFolderTreeTest, MissingFolderDoesNothing) {
  testing::internal::CaptureStdout();
  DeleteFolderTree(Sandbox() / "missing");
  DeleteFolderTree(fs::path());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(DeleteFolderTreeTest, LeavesWhatCannotBeDeletedAndSaysSo) {
  const fs::path root = Sandbox() / "tree";
  WriteFileBytes(root / "busy" / "in-use.dll", "held");
  WriteFileBytes(root / "busy" / "free.txt", "gone");
  WriteFileBytes(root / "other" / "gone.txt", "gone");
  if (!SetImmutable(root / "busy" / "in-use.dll", true)) {
    GTEST_SKIP() << "this file system or user cannot make a file undeletable";
  }
  immutable_.push_back(root / "busy" / "in-use.dll");

  testing::internal::CaptureStdout();
  DeleteFolderTree(root);
  const std::string printed = testing::internal::GetCapturedStdout();

  EXPECT_EQ(printed, "RemoveDirectory(" + (root / "busy").string() + "):39\n" + "RemoveDirectory(" +
                         root.string() + "):39\n");  // ENOTEMPTY
  EXPECT_TRUE(fs::exists(root / "busy" / "in-use.dll"));
  EXPECT_FALSE(fs::exists(root / "busy" / "free.txt"));
  EXPECT_FALSE(fs::exists(root / "other"));
}

}  // namespace
