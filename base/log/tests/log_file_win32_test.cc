#include <gtest/gtest.h>
#include <windows.h>

#include "base/core/utf8_path.h"
#include "base/log/log_file.h"
#include "tests/support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;

class LogFileWin32Test : public testing_support::SandboxTest {
 protected:
  fs::path Logs() const { return Sandbox() / "logs"; }
  static LogTime Noon() { return LogTime{2018, 8, 10, 12, 0, 0, 0}; }

  // The day's file held by someone else with the given sharing.
  HANDLE Hold(DWORD access, DWORD share) const {
    fs::create_directories(Logs());
    return ::CreateFileW((Logs() / L"2018-08-10.log").c_str(), access, share, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  }
};

TEST_F(LogFileWin32Test, AReaderAndASecondRunShareTheOpenFile) {
  const HANDLE reader = Hold(GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  CLogFile first(Logs(), &Noon);
  CLogFile second(Logs(), &Noon);
  ASSERT_TRUE(first.IsOpen());
  ASSERT_TRUE(second.IsOpen());
  first.Write("first\r\n");
  second.Write("second\r\n");
  first.Write("third\r\n");
  char bytes[256] = {};
  DWORD read = 0;
  ASSERT_TRUE(::ReadFile(reader, bytes, sizeof bytes, &read, nullptr));
  ::CloseHandle(reader);
  EXPECT_EQ(std::string(bytes, read),
            "[12:00:00.000000] first\r\n[12:00:00.000000] second\r\n"
            "[12:00:00.000000] third\r\n");
}

TEST_F(LogFileWin32Test, AFileHeldWithoutSharingDropsEveryLine) {
  const HANDLE holder = Hold(GENERIC_WRITE, 0);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  CLogFile log(Logs(), &Noon);
  EXPECT_FALSE(log.IsOpen());
  log.Write("dropped\r\n");
  ::CloseHandle(holder);
  EXPECT_EQ(ReadFileBytes(Logs() / L"2018-08-10.log"), "");
}

}  // namespace
