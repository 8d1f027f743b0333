#include "base/log/log_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <regex>
#include <sstream>
#include <thread>

#include "base/core/folders.h"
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

TEST_F(LogFileTest, WideLinesUseTheWindowsDialectAndLandAsUtf8) {
  CLogFile log(Logs(), clock.AsClock());
  log.WriteW(L"%s|%S|%I64u|%c|%5.1f%%\r\n", L"开始安装", "narrow", 18446744073709551615ull, L'游',
             2.25);
  const std::string text = ReadFileBytes(log.Path());
  EXPECT_EQ(text,
            "[14:03:09.000045] \xE5\xBC\x80\xE5\xA7\x8B\xE5\xAE\x89\xE8\xA3\x85|narrow|"
            "18446744073709551615|\xE6\xB8\xB8|  2.2%\r\n");
}

TEST(WideFormat, TranslatesWindowsConversions) {
  struct Row {
    const wchar_t* windows;
    const wchar_t* c;
  } rows[] = {
      {L"%s", L"%ls"},
      {L"%-10s", L"%-10ls"},
      {L"%.*s", L"%.*ls"},
      {L"%S", L"%s"},
      {L"%hs", L"%s"},
      {L"%ls", L"%ls"},
      {L"%c%C", L"%lc%c"},
      {L"%I64u", L"%llu"},
      {L"%I64d %I32d", L"%lld %d"},
      {L"%Iu", L"%zu"},
      {L"100%% %d", L"100%% %d"},
      {L"%08.3f", L"%08.3f"},
      {L"trailing %", L"trailing %"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(TranslateWideFormat(row.windows), row.c) << "format " << row.windows;
  }
}

TEST_F(LogFileTest, UnopenableLogDropsLinesAndCloseStopsWriting) {
  // A file where the logs folder should be: the folder cannot be made, nothing opens.
  WriteFileBytes(Logs(), "in the way");
  CLogFile blocked(Logs(), clock.AsClock());
  EXPECT_FALSE(blocked.IsOpen());
  blocked.Write("dropped\r\n");
  blocked.WriteW(L"dropped\r\n");
  EXPECT_EQ(ReadFileBytes(Logs()), "in the way");

  CLogFile log(Sandbox() / "other", clock.AsClock());
  log.Write("kept\r\n");
  log.Close();
  log.Write("after close\r\n");
  EXPECT_EQ(ReadFileBytes(log.Path()), "[14:03:09.000045] kept\r\n");
}

TEST_F(LogFileTest, ReadOnlyLogsFolderIsSilentlySkipped) {
  fs::create_directories(Logs());
  ::chmod(Logs().c_str(), 0555);
  testing_support::OpenForOthers(Sandbox());
  EXPECT_TRUE(testing_support::RunUnprivileged([&] {
    CLogFile log(Logs(), clock.AsClock());
    log.Write("x\r\n");
    log.WriteW(L"y\r\n");
    return !log.IsOpen();
  }));
  EXPECT_TRUE(fs::is_empty(Logs()));
}

TEST_F(LogFileTest, LinesFromTwoThreadsNeverInterleave) {
  CLogFile log(Logs(), &CLogFile::LocalNow);
  const std::string payloadA(300, 'a');
  const std::string payloadB(300, 'b');
  auto writer = [&](const std::string& payload, bool wide) {
    for (int i = 0; i < 2000; ++i) {
      if (wide)
        log.WriteW(L"%S %d\r\n", payload.c_str(), i);
      else
        log.Write("%s %d\r\n", payload.c_str(), i);
    }
  };
  std::thread a(writer, payloadA, false);
  std::thread b(writer, payloadB, true);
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
  EXPECT_EQ(log.Path().parent_path(), ModuleFolder() / "logs");
  EXPECT_TRUE(
      std::regex_match(log.Path().filename().string(), std::regex(R"(\d{4}-\d\d-\d\d\.log)")));
  EXPECT_TRUE(log.IsOpen());
}

}  // namespace
