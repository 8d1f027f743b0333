// Deleting a download tree with the wide calls: read-only and hidden entries,
// names beyond the 260-character limit, links, and files another program
// holds open (Wine keeps the share modes of open files as Windows does).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/core/utf8_path.h"
#include "base/util/delete_tree.h"
#include "tests/support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// The "\\?\" name of an absolute path, for making what the plain calls cannot.
std::wstring Long(const fs::path& path) {
  std::wstring text = path.native();
  for (wchar_t& c : text) {
    if (c == L'/') c = L'\\';
  }
  return L"\\\\?\\" + text;
}

bool Exists(const std::wstring& longPath) {
  return ::GetFileAttributesW(longPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void AddAttributes(const fs::path& path, DWORD attributes) {
  const DWORD now = ::GetFileAttributesW(path.c_str());
  ASSERT_NE(now, INVALID_FILE_ATTRIBUTES) << PathToUtf8(path);
  ASSERT_TRUE(::SetFileAttributesW(path.c_str(), now | attributes)) << PathToUtf8(path);
}

class DeleteFolderTreeWin32Test : public testing_support::SandboxTest {};

TEST_F(DeleteFolderTreeWin32Test, RemovesNestedFoldersAndReadOnlyHiddenAndSystemEntries) {
  const fs::path root = Sandbox() / "GameDownload" / "Game";
  WriteFileBytes(root / "GameLauncher.exe", "launcher");
  WriteFileBytes(root / "data" / "pack01.bin", "bytes");
  WriteFileBytes(root / "data" / "deep" / "deeper" / "file.txt", "x");
  fs::create_directories(root / "empty");
  WriteFileBytes(root / PathFromUtf8("name with blanks & \xE4\xB8\xAD\xE6\x96\x87.txt"), "c");
  WriteFileBytes(root / "readonly" / "locked.txt", "r");
  AddAttributes(root / "readonly" / "locked.txt", FILE_ATTRIBUTE_READONLY);
  AddAttributes(root / "readonly", FILE_ATTRIBUTE_READONLY);
  WriteFileBytes(root / "hidden.dat", "h");
  AddAttributes(root / "hidden.dat", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  AddAttributes(root / "data", FILE_ATTRIBUTE_HIDDEN);

  testing::internal::CaptureStdout();
  DeleteFolderTree(root);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(fs::exists(root));
  EXPECT_TRUE(fs::exists(Sandbox() / "GameDownload"));  // only the folder given goes
}

TEST_F(DeleteFolderTreeWin32Test, ReachesPathsLongerThanTheSystemLimit) {
  // 30 levels of 100-character names: about 3 000 characters, with a
  // read-only file on every level.
  const std::wstring name(100, L'd');
  std::wstring folder = Long(Sandbox() / "long");
  ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
  for (int level = 0; level < 30; ++level) {
    folder += L"\\" + name;
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr)) << level;
    const std::wstring file = folder + L"\\f.bin";
    const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_READONLY, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE) << level;
    ::CloseHandle(handle);
  }
  ASSERT_GT(folder.size(), 3000u);

  testing::internal::CaptureStdout();
  // Given the way a player's folder is written, forward slashes and all.
  DeleteFolderTree(PathFromUtf8(PathToUtf8(Sandbox()) + "/long/"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(Exists(Long(Sandbox() / "long")));
}

TEST_F(DeleteFolderTreeWin32Test, NothingToListIsLeftAlone) {
  WriteFileBytes(Sandbox() / "file.txt", "not a folder");
  testing::internal::CaptureStdout();
  DeleteFolderTree(Sandbox() / "missing");
  DeleteFolderTree(Sandbox() / "file.txt");
  DeleteFolderTree(fs::path());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(ReadFileBytes(Sandbox() / "file.txt"), "not a folder");
}

TEST_F(DeleteFolderTreeWin32Test, RemovesLinksButNeverWhatTheyPointTo) {
  const fs::path outside = Sandbox() / "outside";
  WriteFileBytes(outside / "keep.txt", "precious");
  const fs::path root = Sandbox() / "tree";
  fs::create_directories(root / "inner");
  if (!::CreateSymbolicLinkW(
          (root / "inner" / "folder-link").c_str(), outside.c_str(),
          SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
    GTEST_SKIP() << "no symbolic links here (error " << ::GetLastError() << ")";
  }
  DeleteFolderTree(root);
  EXPECT_FALSE(fs::exists(root));
  EXPECT_EQ(ReadFileBytes(outside / "keep.txt"), "precious");

  // A link given as the folder itself is not followed either.
  ASSERT_TRUE(::CreateSymbolicLinkW(
      (Sandbox() / "top-link").c_str(), outside.c_str(),
      SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE));
  DeleteFolderTree(Sandbox() / "top-link");
  EXPECT_EQ(ReadFileBytes(outside / "keep.txt"), "precious");
}

TEST_F(DeleteFolderTreeWin32Test, LeavesAFileInUseAndSaysWhichFoldersStay) {
  const fs::path root = Sandbox() / "tree";
  WriteFileBytes(root / "busy" / "in-use.dll", "held");
  WriteFileBytes(root / "busy" / "free.txt", "gone");
  WriteFileBytes(root / "other" / "gone.txt", "gone");
  // Open the way a running game holds its libraries: no sharing for deletion.
  const HANDLE held = ::CreateFileW((root / "busy" / "in-use.dll").c_str(), GENERIC_READ,
                                    FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);

  testing::internal::CaptureStdout();
  DeleteFolderTree(root);
  const std::string printed = testing::internal::GetCapturedStdout();
  ::CloseHandle(held);

  const std::string shown = PathToUtf8(root);
  EXPECT_EQ(printed, "RemoveDirectory(" + shown + "\\busy):145\nRemoveDirectory(" + shown +
                         "):145\n");  // ERROR_DIR_NOT_EMPTY
  EXPECT_TRUE(fs::exists(root / "busy" / "in-use.dll"));
  EXPECT_FALSE(fs::exists(root / "busy" / "free.txt"));
  EXPECT_FALSE(fs::exists(root / "other"));
}

}  // namespace
