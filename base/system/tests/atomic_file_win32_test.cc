#include <gtest/gtest.h>
#include <windows.h>

#include <optional>

#include "base/core/folders.h"
#include "base/core/utf8_path.h"
#include "base/system/atomic_file.h"
#include "tests/support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

class AtomicFileWin32Test : public testing_support::SandboxTest {
 protected:
  DWORD AttributesOf(const fs::path& file) const {
    return ::GetFileAttributesW(file.c_str()) &
           (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM);
  }
};

TEST_F(AtomicFileWin32Test, AttributesAreKeptOrFollowTheOwnersWritePermission) {
  struct Case {
    const char* what;
    std::optional<DWORD> before;  // nullopt: no file yet
    std::optional<fs::perms> asked;
    DWORD expected;
  } cases[] = {
      // The temporary file is hidden; the file it becomes is not.
      {"new file", std::nullopt, std::nullopt, 0},
      // dl.ini is hidden after every write.
      {"existing hidden file", FILE_ATTRIBUTE_HIDDEN, std::nullopt, FILE_ATTRIBUTE_HIDDEN},
      {"new file without write permission", std::nullopt, fs::perms(0444), FILE_ATTRIBUTE_READONLY},
      {"hidden file without write permission", FILE_ATTRIBUTE_HIDDEN, fs::perms(0555),
       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY},
      {"existing file, writable asked", FILE_ATTRIBUTE_SYSTEM, fs::perms(0644),
       FILE_ATTRIBUTE_SYSTEM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = Sandbox() / "dl.ini";
    if (fs::exists(file)) {
      ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
      fs::remove(file);
    }
    if (c.before) {
      WriteFileBytes(file, "old");
      ASSERT_TRUE(::SetFileAttributesW(file.c_str(), *c.before));
    }
    const Outcome status = ReplaceFileAtomically(file, "new", c.asked);
    ASSERT_TRUE(status.ok()) << status.message();
    EXPECT_EQ(ReadFileBytes(file), "new");
    EXPECT_EQ(AttributesOf(file), c.expected);
  }
  ::SetFileAttributesW((Sandbox() / "dl.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(AtomicFileWin32Test, AReadOnlyTargetStaysAsItWas) {
  const fs::path file = Sandbox() / "dl.ini";
  WriteFileBytes(file, "kept");
  ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
  const Outcome status = ReplaceFileAtomically(file, "new");
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.system_error(), EACCES);
  EXPECT_EQ(ReadFileBytes(file), "kept");
  ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(std::distance(fs::directory_iterator(Sandbox()), fs::directory_iterator()), 1);
}

TEST_F(AtomicFileWin32Test, APathLongerThanMaxPathIsReplaced) {
  fs::path folder = Sandbox();
  for (int i = 0; i < 6; ++i) folder /= std::wstring(50, static_cast<wchar_t>(L'a' + i));
  ASSERT_TRUE(CreateFolderPath(PathToUtf8(folder)));
  const fs::path file = folder / "state.ini";
  ASSERT_GT(file.wstring().size(), std::size_t{MAX_PATH});
  for (const char* content : {"first", "second"}) {
    const Outcome status = ReplaceFileAtomically(file, content);
    ASSERT_TRUE(status.ok()) << status.message();
  }
  const HANDLE read = ::CreateFileW((L"\\\\?\\" + file.wstring()).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(read, INVALID_HANDLE_VALUE);
  char bytes[16] = {};
  DWORD count = 0;
  EXPECT_TRUE(::ReadFile(read, bytes, sizeof bytes, &count, nullptr));
  ::CloseHandle(read);
  EXPECT_EQ(std::string(bytes, count), "second");
}

}  // namespace
