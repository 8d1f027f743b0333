#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/log/log_file.h"
#include "tests/support/sandbox.h"
#include "tests/support/unprivileged.h"

namespace {

namespace fs = std::filesystem;

class LogFilePosixTest : public testing_support::SandboxTest {
 protected:
  fs::path Logs() const { return Sandbox() / "logs"; }
  static LogTime Noon() { return LogTime{2018, 8, 10, 12, 0, 0, 0}; }
};

TEST_F(LogFilePosixTest, ReadOnlyLogsFolderIsSilentlySkipped) {
  fs::create_directories(Logs());
  ::chmod(Logs().c_str(), 0555);
  testing_support::OpenForOthers(Sandbox());
  EXPECT_TRUE(testing_support::RunUnprivileged([&] {
    CLogFile log(Logs(), &Noon);
    log.Write("x\r\n");
    return !log.IsOpen();
  }));
  EXPECT_TRUE(fs::is_empty(Logs()));
}

}  // namespace
