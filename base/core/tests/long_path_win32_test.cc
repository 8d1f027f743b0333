#include "base/core/long_path_win32.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(LongWin32Path, DrivesAndSharesGetTheLongFormCleanedUp) {
  struct Case {
    const wchar_t* path;
    const wchar_t* expected;
  } cases[] = {
      {L"C:/games/./a/../b/file.bin", L"\\\\?\\C:\\games\\b\\file.bin"},
      {L"D:\\", L"\\\\?\\D:\\"},
      {L"\\\\server\\share\\games\\x", L"\\\\?\\UNC\\server\\share\\games\\x"},
      {L"\\\\?\\C:\\already\\long", L"\\\\?\\C:\\already\\long"},
  };
  for (const Case& c : cases) EXPECT_EQ(LongWin32Path(c.path), c.expected) << fs::path(c.path);
}

}  // namespace
