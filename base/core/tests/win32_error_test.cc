#include "base/core/win32_error.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>

namespace {

TEST(Win32Error, CarriesTheErrnoCallersTestFor) {
  const struct {
    DWORD code;
    int expected;
  } cases[] = {
      {ERROR_DISK_FULL, ENOSPC},      {ERROR_HANDLE_DISK_FULL, ENOSPC},
      {ERROR_FILE_NOT_FOUND, ENOENT}, {ERROR_PATH_NOT_FOUND, ENOENT},
      {ERROR_ACCESS_DENIED, EACCES},  {ERROR_ALREADY_EXISTS, EEXIST},
      {ERROR_GEN_FAILURE, EIO},
  };
  for (const auto& c : cases) {
    const Outcome outcome = FromWin32Error("CreateFileW", c.code);
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.system_error(), c.expected) << c.code;
    EXPECT_EQ(outcome.message().rfind("CreateFileW: ", 0), 0u) << outcome.message();
    EXPECT_GT(outcome.message().size(), std::string("CreateFileW: ").size());
    EXPECT_NE(outcome.message().back(), '\n');
  }
}

TEST(Win32Error, ReadsTheLastErrorOfTheFailedCall) {
  ASSERT_EQ(::GetFileAttributesW(L"Z:\\no\\such\\folder\\here"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(FromLastWin32Error("GetFileAttributesW").system_error(), ENOENT);
}

}  // namespace
