// The engine's Win32 side: flushing files the library holds
// open, free room, and which failed writes mean a full disk.
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <libtorrent/error_code.hpp>

#include "base/core/long_path_win32.h"
#include "base/core/utf8_path.h"
#include "base/util/delete_tree.h"
#include "engine/disk_space.h"
#include "engine/storage_sync.h"
#include "tests/support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using testing_support::SandboxTest;
using testing_support::WriteFileBytes;

TEST(ClassifyFailure, OnlyFullDisksAndQuotasCount) {
  const auto& system = boost::system::system_category();
  const auto& generic = boost::system::generic_category();
  struct Case {
    const char* what;
    lt::error_code error;
    WriteFailure expected;
  } cases[] = {
      {"disk full", {ERROR_DISK_FULL, system}, WriteFailure::kNoSpace},
      {"handle disk full", {ERROR_HANDLE_DISK_FULL, system}, WriteFailure::kNoSpace},
      {"quota (ERROR_DISK_QUOTA_EXCEEDED)", {1295, system}, WriteFailure::kOverQuota},
      {"C library ENOSPC", {ENOSPC, generic}, WriteFailure::kNoSpace},
      {"access denied", {ERROR_ACCESS_DENIED, system}, WriteFailure::kOther},
      {"path not found", {ERROR_PATH_NOT_FOUND, system}, WriteFailure::kOther},
      {"sharing violation", {ERROR_SHARING_VIOLATION, system}, WriteFailure::kOther},
      // The Win32 code with ENOSPC's number is a printer's.
      {"Win32 28", {ENOSPC, system}, WriteFailure::kOther},
      {"C library ENOENT", {ENOENT, generic}, WriteFailure::kOther},
      {"library error", lt::errors::make_error_code(lt::errors::file_too_short),
       WriteFailure::kOther},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyFailure(c.error), c.expected) << c.what;
}

class StorageWin32Test : public SandboxTest {};

TEST_F(StorageWin32Test, FreeRoomOfAFolderItsFilesAndNothing) {
  const fs::path folder = Sandbox() / PathFromUtf8("游戏 下载");
  fs::create_directories(folder);
  WriteFileBytes(folder / "data.bin", "x");
  const RoomLeft room = FreeRoom(folder);
  EXPECT_GT(room.bytes, 0);
  // No table of files on these file systems: no limit, not an exhausted one.
  EXPECT_EQ(room.files, -1);
  // The same volume: the same room, give or take what others write meanwhile.
  EXPECT_NEAR(static_cast<double>(FreeRoom(folder / "data.bin").bytes),
              static_cast<double>(room.bytes), 64.0 * 1024 * 1024);
  EXPECT_NEAR(static_cast<double>(FreeRoom(Sandbox()).bytes), static_cast<double>(room.bytes),
              64.0 * 1024 * 1024);
  EXPECT_EQ(FreeRoom(Sandbox() / "missing" / "deeper").bytes, -1);
}

TEST_F(StorageWin32Test, FilesTheLibraryHoldsOpenAreFlushed) {
  const fs::path folder = Sandbox() / PathFromUtf8("下载器");
  fs::create_directories(folder);
  const fs::path file = folder / PathFromUtf8("数据.bin");
  WriteFileBytes(file, "piece");
  // Held the way the library holds its files while it downloads.
  const HANDLE held =
      ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(SyncFileData(file));
  EXPECT_TRUE(SyncFolderEntries(folder));
  EXPECT_TRUE(SyncFilesToDisk({file}, {folder, Sandbox()}));
  ::CloseHandle(held);

  // A missing file or folder is a failure, and does not keep the rest unsynced.
  EXPECT_FALSE(SyncFileData(folder / "missing.bin"));
  EXPECT_FALSE(SyncFolderEntries(Sandbox() / "missing"));
  EXPECT_FALSE(SyncFilesToDisk({folder / "missing.bin", file}, {folder}));
}

TEST_F(StorageWin32Test, PathsLongerThanTheOldLimitWork) {
  // Deeper than MAX_PATH: only the long form reaches it.
  fs::path deep = Sandbox();
  while (deep.native().size() < MAX_PATH + 40) deep /= PathFromUtf8("长长的文件夹名字");
  ASSERT_TRUE(::CreateDirectoryW(LongWin32Path(Sandbox()).c_str(), nullptr) ||
              ::GetLastError() == ERROR_ALREADY_EXISTS);
  fs::path made = Sandbox();
  for (auto part = std::next(deep.begin(), std::distance(Sandbox().begin(), Sandbox().end()));
       part != deep.end(); ++part) {
    made /= *part;
    ASSERT_TRUE(::CreateDirectoryW(LongWin32Path(made).c_str(), nullptr)) << ::GetLastError();
  }
  const fs::path file = deep / "piece.bin";
  const HANDLE created = ::CreateFileW(LongWin32Path(file).c_str(), GENERIC_WRITE, 0, nullptr,
                                       CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(created, INVALID_HANDLE_VALUE);
  ::CloseHandle(created);
  EXPECT_TRUE(SyncFileData(file));
  EXPECT_TRUE(SyncFolderEntries(deep));
  EXPECT_GT(FreeRoom(deep).bytes, 0);
  // The C library's tree removal behind the sandbox cannot reach this deep
  // (it left such trees in the prefix's temporary folder, and once it never
  // returned): the long-path removal does.
  DeleteFolderTree(Sandbox() / PathFromUtf8("长长的文件夹名字"));
  EXPECT_FALSE(fs::exists(Sandbox() / PathFromUtf8("长长的文件夹名字")));
}

}  // namespace
