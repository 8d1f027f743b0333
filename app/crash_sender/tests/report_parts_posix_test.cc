// The pieces of a report as the POSIX side makes them: the kernel's module map,
// frame lines over it, the whole text, the day's log and the description's
// signal codes.
#include <gtest/gtest.h>

#include <csignal>
#include <ctime>

#include "app/crash_sender/crash_description.h"
#include "app/crash_sender/log_tail.h"
#include "app/crash_sender/module_map_posix.h"
#include "app/crash_sender/report_text.h"
#include "tests/support/sandbox.h"

namespace {

using testing_support::WriteFileBytes;

class LogFileChoiceTest : public testing_support::SandboxTest {};

TEST(ModuleMap, ParsesTheKernelsLines) {
  const std::string maps =
      "55d1c2a40000-55d1c2a4b000 r--p 00000000 08:01 1234   /opt/app/bramble\n"
      "55d1c2a4b000-55d1c2a60000 r-xp 0000b000 08:01 1234   /opt/app/bramble\n"
      "7f0000000000-7f0000021000 rw-p 00000000 00:00 0 \n"
      "7f0000100000-7f0000200000 r-xp 00010000 08:01 99 /opt/my app/lib x.so (deleted)\n"
      "7ffd1000-7ffd2000 r-xp 00000000 00:00 0    [vdso]\n"
      "garbage line\n";
  auto ranges = ParseMaps(maps);
  ASSERT_EQ(ranges.size(), 5u);
  EXPECT_EQ(ranges[1].start, 0x55d1c2a4b000u);
  EXPECT_EQ(ranges[1].end, 0x55d1c2a60000u);
  EXPECT_EQ(ranges[1].file_offset, 0xb000u);
  EXPECT_EQ(ranges[1].permissions, "r-xp");
  EXPECT_EQ(ranges[1].path, "/opt/app/bramble");
  EXPECT_EQ(ranges[2].path, "");
  EXPECT_EQ(ranges[3].path, "/opt/my app/lib x.so (deleted)");

  // Boundaries: start is inside, end is not; anonymous memory names nothing.
  EXPECT_EQ(FindMappedRange(ranges, 0x55d1c2a4b000u), &ranges[1]);
  EXPECT_EQ(FindMappedRange(ranges, 0x55d1c2a5ffffu), &ranges[1]);
  EXPECT_EQ(FindMappedRange(ranges, 0x55d1c2a60000u), nullptr);
  EXPECT_EQ(FindMappedRange(ranges, 0x7f0000000010u), nullptr);
}

TEST(ReportText, FrameNamesFunctionModuleAndFileOffset) {
  std::vector<MappedRange> modules =
      ParseMaps("555555554000-555555556000 r-xp 00001000 08:01 1 /opt/app/bramble\n");
  StackFrame named{0x5555555551f0, "CDlgDownloader::OnStart()", 0x12, false};
  EXPECT_EQ(FormatFrame(3, named, modules),
            "#3  0x00005555555551f0 CDlgDownloader::OnStart()+0x12 (/opt/app/bramble+0x21f0)");
  StackFrame trampoline{0x7f0000001000, "__restore_rt", 0, true};
  EXPECT_EQ(FormatFrame(12, trampoline, modules), "#12 0x00007f0000001000 <signal handler called>");
  StackFrame unknown{0x10, "", 0, false};
  EXPECT_EQ(FormatFrame(0, unknown, modules), "#0  0x0000000000000010 ??");
}

TEST(ReportText, WholeTextOfAReport) {
  ReportHeader header;
  header.app_name = "downloader";
  header.app_version = "1.0.1.0";
  header.report_id = "r-1";
  header.time_utc = "2026-12-15 08:40:00 UTC";
  header.executable = "/opt/\xE6\xB8\xB8\xE6\x88\x8F/bramble";
  header.system = "Linux 6.1";
  header.crash.pid = 10;
  header.crash.tid = 10;
  header.crash.signal = 6;
  header.crash.code = -6;
  header.crash.address = 0;
  const std::vector<MappedRange> modules =
      ParseMaps("555555554000-555555556000 r-xp 00001000 08:01 1 /opt/app/bramble\n");
  const std::vector<ThreadStack> stacks = {
      {10, "bramble", {{0x5555555551f0, "main", 0x4, false}}, ""}};
  EXPECT_EQ(ComposeReportText(header, stacks, modules),
            "Application: downloader\n"
            "Version: 1.0.1.0\n"
            "Report: r-1\n"
            "Time: 2026-12-15 08:40:00 UTC\n"
            "System: Linux 6.1\n"
            "Executable: /opt/\xE6\xB8\xB8\xE6\x88\x8F/bramble\n"
            "Process: 10\n"
            "Signal: SIGABRT (6), code -6\n"
            "Address: 0x0\n"
            "Crashed thread: 10\n"
            "\n"
            "Thread 10 \"bramble\" (crashed):\n"
            "  #0  0x00005555555551f0 main+0x4 (/opt/app/bramble+0x21f0)\n"
            "\n"
            "Modules:\n"
            "  0x0000555555554000 /opt/app/bramble\n");
}

TEST_F(LogFileChoiceTest, FindsTodaysLogElseTheNewest) {
  EXPECT_TRUE(FindCurrentLog(Sandbox() / "logs").empty());
  WriteFileBytes(Sandbox() / "logs" / "2000-01-01.log", "old");
  WriteFileBytes(Sandbox() / "logs" / "2000-01-02.log", "newer");
  WriteFileBytes(Sandbox() / "logs" / "notes.txt", "not a log");
  std::filesystem::last_write_time(
      Sandbox() / "logs" / "2000-01-01.log",
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
  EXPECT_EQ(FindCurrentLog(Sandbox() / "logs"), Sandbox() / "logs" / "2000-01-02.log");

  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char today[32];
  std::strftime(today, sizeof(today), "%Y-%m-%d.log", &local);
  WriteFileBytes(Sandbox() / "logs" / today, "today");
  std::filesystem::last_write_time(
      Sandbox() / "logs" / today,
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  EXPECT_EQ(FindCurrentLog(Sandbox() / "logs"), Sandbox() / "logs" / today);
}

// The description is read by tools of the receiver's side: markup in a value must
// not break it, and a signal the crash reporter has no code for gets none.
TEST(CrashDescription, NamesTheReportAndEscapesValues) {
  ReportHeader header;
  header.app_name = "down<loader> & \"co\"";
  header.app_version = "1.0.1.0";
  header.report_id = "374db652-d268-4b0b-94dc-c014150c8cfe";
  header.executable = "/opt/game/bramble";
  header.system = "Linux 6.1";
  header.crash.signal = SIGSEGV;
  header.crash.address = 0x10;
  header.crash.reason =
      "a\x01"
      "b";
  const std::string xml =
      ComposeCrashDescription(header, "2026-12-15T08:40:00Z", {{"report.txt", "Stacks & Modules"}});
  for (const char* part :
       {"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<CrashRpt version=\"1400\">",
        "<CrashGUID>374db652-d268-4b0b-94dc-c014150c8cfe</CrashGUID>",
        "<AppName>down&lt;loader&gt; &amp; &quot;co&quot;</AppName>",
        "<AppVersion>1.0.1.0</AppVersion>", "<SystemTimeUTC>2026-12-15T08:40:00Z</SystemTimeUTC>",
        "<ExceptionType>11</ExceptionType>", "<Prop name=\"FaultAddress\" value=\"0x10\"/>",
        "<Prop name=\"Reason\" value=\"a b\"/>",
        "<FileItem name=\"report.txt\" description=\"Stacks &amp; Modules\" />", "</CrashRpt>\n"})
    EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;

  header.crash.signal = SIGBUS;
  EXPECT_EQ(ComposeCrashDescription(header, "", {}).find("ExceptionType"), std::string::npos);
}

}  // namespace
