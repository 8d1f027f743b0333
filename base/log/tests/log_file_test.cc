#include "base/log/log_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cinttypes>
#include <cstdint>
#include <limits>
#include <regex>
#include <sstream>
#include <thread>

#include "base/core/folders.h"
#include "base/core/utf8_path.h"
#include "tests/support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::SandboxTest;
using testing_support::WriteFileBytes;

// A clock the test moves by hand.
struct ManualClock {
  LogTime now{2018, 8, 10, 14, 3, 9, 45};
  CLogFile::Clock AsClock() {
    return [this] { return now; };
  }
};

class LogFileTest : public SandboxTest {
 protected:
  fs::path Logs() const { return Sandbox() / "logs"; }
  ManualClock clock;
};

TEST_F(LogFileTest, PrefixPadsMillisecondsToSixDigitsAndCallersEndLines) {
  CLogFile log(Logs(), clock.AsClock());
  EXPECT_EQ(log.Path(), Logs() / "2018-08-10.log");
  log.Write("%s\r\n", "started");
  clock.now.millisecond = 7;
  log.Write("no line end ");
  clock.now.millisecond = 250;
  log.Write("value %d\r\n", 42);
  EXPECT_EQ(ReadFileBytes(log.Path()),
            "[14:03:09.000045] started\r\n"
            "[14:03:09.000007] no line end [14:03:09.000250] value 42\r\n");
}

TEST_F(LogFileTest, LinesLandAsUtf8AndMalformedBytesAreReplaced) {
  struct Row {
    const char* what;
    std::string written;
    std::string stored;
  } rows[] = {
      {"Chinese", "\xE5\xBC\x80\xE5\xA7\x8B\xE5\xAE\x89\xE8\xA3\x85 ok\r\n",
       "\xE5\xBC\x80\xE5\xA7\x8B\xE5\xAE\x89\xE8\xA3\x85 ok\r\n"},
      {"four-byte character", "\xF0\x9F\x8E\xAE\r\n", "\xF0\x9F\x8E\xAE\r\n"},
      {"stray byte",
       "a\xFF"
       "b\r\n",
       "a\xEF\xBF\xBD"
       "b\r\n"},
      {"cut character", "x\xE5\xBC\r\n", "x\xEF\xBF\xBD\xEF\xBF\xBD\r\n"},
      {"encoded surrogate", "\xED\xA0\x80!", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD!"},
      {"overlong slash", "\xC0\xAF.", "\xEF\xBF\xBD\xEF\xBF\xBD."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const fs::path folder = Sandbox() / row.what;
    CLogFile log(folder, clock.AsClock());
    log.Write("%s", row.written.c_str());
    EXPECT_EQ(ReadFileBytes(log.Path()), "[14:03:09.000045] " + row.stored);
  }
}

TEST_F(LogFileTest, RunsOfOneDayShareTheFileAndMidnightKeepsTheFirstDay) {
  {
    CLogFile first(Logs(), clock.AsClock());
    first.Write("first\r\n");
  }
  clock.now = {2018, 8, 10, 23, 59, 59, 999};
  CLogFile second(Logs(), clock.AsClock());
  second.Write("second\r\n");
  clock.now = {2018, 8, 11, 0, 0, 1, 3};
  second.Write("after midnight\r\n");
  EXPECT_FALSE(fs::exists(Logs() / "2018-08-11.log"));
  EXPECT_EQ(ReadFileBytes(Logs() / "2018-08-10.log"),
            "[14:03:09.000045] first\r\n[23:59:59.000999] second\r\n"
            "[00:00:01.000003] after midnight\r\n");
}

TEST_F(LogFileTest, StandardConversionsFormatTheLine) {
  CLogFile log(Logs(), clock.AsClock());
  log.Write("%s|%s|%" PRIu64 "|%s|%5.1f%%|%lld\r\n", "开始安装", "narrow",
            std::numeric_limits<std::uint64_t>::max(), "游", 2.25, -5LL);
  const std::string text = ReadFileBytes(log.Path());
  EXPECT_EQ(text,
            "[14:03:09.000045] \xE5\xBC\x80\xE5\xA7\x8B\xE5\xAE\x89\xE8\xA3\x85|narrow|"
            "18446744073709551615|\xE6\xB8\xB8|  2.2%|-5\r\n");
}

TEST_F(LogFileTest, UnopenableLogDropsLinesAndCloseStopsWriting) {
  // A file where the logs folder should be: the folder cannot be made, nothing opens.
  WriteFileBytes(Logs(), "in the way");
  CLogFile blocked(Logs(), clock.AsClock());
  EXPECT_FALSE(blocked.IsOpen());
  blocked.Write("dropped\r\n");
  EXPECT_EQ(ReadFileBytes(Logs()), "in the way");

  CLogFile log(Sandbox() / "other", clock.AsClock());
  log.Write("kept\r\n");
  log.Close();
  log.Write("after close\r\n");
  EXPECT_EQ(ReadFileBytes(log.Path()), "[14:03:09.000045] kept\r\n");
}

TEST_F(LogFileTest, FolderNamedInChineseHoldsTheLog) {
  const fs::path folder = Sandbox() / PathFromUtf8("\xE6\x97\xA5\xE5\xBF\x97") / "logs";
  CLogFile log(folder, clock.AsClock());
  ASSERT_TRUE(log.IsOpen());
  log.Write("x\r\n");
  EXPECT_EQ(ReadFileBytes(folder / "2018-08-10.log"), "[14:03:09.000045] x\r\n");
}

TEST_F(LogFileTest, LinesFromTwoThreadsNeverInterleave) {
  CLogFile log(Logs(), &CLogFile::LocalNow);
  const std::string payloadA(300, 'a');
  const std::string payloadB(300, 'b');
  auto writer = [&](const std::string& payload) {
    for (int i = 0; i < 2000; ++i) log.Write("%s %d\r\n", payload.c_str(), i);
  };
  std::thread a(writer, payloadA);
  std::thread b(writer, payloadB);
  a.join();
  b.join();
  std::istringstream lines(ReadFileBytes(log.Path()));
  const std::regex line(R"(\[\d\d:\d\d:\d\d\.\d{6}\] (a{300}|b{300}) \d+\r)");
  std::string text;
  int count = 0;
  while (std::getline(lines, text)) {
    ASSERT_TRUE(std::regex_match(text, line)) << "line " << count << ": " << text.substr(0, 80);
    ++count;
  }
  EXPECT_EQ(count, 4000);
}

TEST(LogInstance, LivesInLogsBesideTheExecutable) {
  CLogFile& log = CLogFile::Instance();
  EXPECT_EQ(&log, &CLogFile::Instance());
  EXPECT_EQ(log.Path().parent_path(), GetModuleFolder() / "logs");
  EXPECT_TRUE(
      std::regex_match(log.Path().filename().string(), std::regex(R"(\d{4}-\d\d-\d\d\.log)")));
  EXPECT_TRUE(log.IsOpen());
}

}  // namespace
