// The pieces of a report that need no crashed process, on every platform: the
// report text's order and the log tail.
#include <gtest/gtest.h>

#include "app/crash_sender/log_tail.h"
#include "app/crash_sender/report_text.h"
#include "tests/support/sandbox.h"

namespace {

using testing_support::WriteFileBytes;

TEST(ReportText, CrashedThreadComesFirstAndFactsAreStated) {
  ReportHeader header;
  header.app_name = "downloader";
  header.app_version = "1.0.1.0";
  header.crash.pid = 10;
  header.crash.tid = 12;
  header.crash.signal = 11;
  header.crash.address = 0x10;
  header.crash.reason = "allocation failure (operator new)";
  std::vector<ThreadStack> stacks = {{10, "bramble", {}, ""}, {12, "torrent", {}, "cut short"}};
  const std::string text = ComposeReportText(header, stacks, {});
  EXPECT_NE(text.find("Signal: SIGSEGV (11), code 0\nAddress: 0x10\n"), std::string::npos);
  EXPECT_NE(text.find("Reason: allocation failure (operator new)\n"), std::string::npos);
  const auto crashed = text.find("Thread 12 \"torrent\" (crashed):\n  (cut short)\n");
  const auto other = text.find("Thread 10 \"bramble\":");
  ASSERT_NE(crashed, std::string::npos);
  ASSERT_NE(other, std::string::npos);
  EXPECT_LT(crashed, other);
}

class LogTailTest : public testing_support::SandboxTest {};

TEST_F(LogTailTest, TakesTheLastLinesWithinTheByteLimit) {
  struct Case {
    const char* content;
    std::size_t lines;
    std::size_t bytes;
    const char* expected;
  };
  const Case cases[] = {
      {"a\nb\nc\n", 2, 1000, "b\nc\n"},      // fewer than there are
      {"a\nb\nc\n", 3, 1000, "a\nb\nc\n"},   // exactly all
      {"a\nb\nc\n", 9, 1000, "a\nb\nc\n"},   // more than there are
      {"a\nb\nc", 1, 1000, "c"},             // last line without its end
      {"aaaa\nbb\ncc\n", 9, 7, "bb\ncc\n"},  // the cut line is dropped whole
      {"", 5, 1000, ""},
      {"a\nb\n", 0, 1000, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    WriteFileBytes(Sandbox() / "x.log", c.content);
    EXPECT_EQ(ReadLastLines(Sandbox() / "x.log", c.lines, c.bytes), c.expected);
  }
  EXPECT_EQ(ReadLastLines(Sandbox() / "missing.log", 5, 100), "");
}

}  // namespace
