#include "app/crash_sender/crash_run.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "app/crash/report_layout.h"
#include "app/crash_sender/crash_description.h"
#include "app/crash_sender/frame_screenshot.h"
#include "app/crash_sender/log_tail.h"
#include "app/crash_sender/module_map.h"
#include "app/crash_sender/process_dump.h"
#include "app/crash_sender/report_guid.h"
#include "app/crash_sender/report_text.h"
#include "app/crash_sender/stack_capture.h"
#include "app/crash_sender/window_screenshot.h"
#include "base/core/utf8_path.h"
#include "base/system/process.h"

namespace {

constexpr std::size_t kLogLines = 200;
constexpr std::size_t kLogBytes = std::size_t{64} * 1024;

// The calendar in UTC, from the C++ library alone.
struct UtcTime {
  int year;
  unsigned month, day;
  long hour, minute, second;
};

UtcTime ToUtc(std::time_t when) {
  using namespace std::chrono;
  const sys_seconds moment{seconds{when}};
  const sys_days day = floor<days>(moment);
  const year_month_day date{day};
  const hh_mm_ss<seconds> clock{moment - day};
  return {static_cast<int>(date.year()),
          static_cast<unsigned>(date.month()),
          static_cast<unsigned>(date.day()),
          static_cast<long>(clock.hours().count()),
          static_cast<long>(clock.minutes().count()),
          static_cast<long>(clock.seconds().count())};
}

// "2026-12-15T08:40:00Z", as the description file gives the time.
std::string IsoTime(const UtcTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ldZ", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  return text;
}

// "2026-12-15 08:40:00 UTC".
std::string ReadableTime(const UtcTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld:%02ld UTC", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  return text;
}

bool WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace

Result<std::filesystem::path> CollectReport(const SenderOptions& options) {
  const CrashFacts& crash = options.crash;
  const std::time_t now = std::time(nullptr);
  ReportHeader header;
  header.app_name = options.app_name;
  header.app_version = options.app_version;
  const UtcTime utc = ToUtc(now);
  header.report_id = NewReportGuid();
  header.time_utc = ReadableTime(utc);
  header.system = SystemDescription();
  header.executable = PathToUtf8(ProcessExecutable(crash.pid));
  header.crash = crash;

  const std::filesystem::path partial = options.reports / (header.report_id + kPartialSuffix);
  const std::filesystem::path finished = options.reports / header.report_id;
  std::error_code ec;
  std::filesystem::create_directories(partial, ec);
  if (ec) return Outcome::Error("cannot create " + PathToUtf8(partial) + ": " + ec.message());

  // The window first: its picture is what the user saw, before anything else
  // happens on the screen.
  std::string notes;
  std::vector<DescribedFile> files = {{kReportDescriptionName, "Crash Description"},
                                      {kReportTextName, "Stacks and Modules"},
                                      {kReportLogName, "Log Tail"}};
  if (crash.screenshot_quality > 0 && (crash.window != 0 || crash.frame != 0)) {
    const std::filesystem::path picture = partial / kReportScreenshotName;
    // The window as the screen shows it where the window system allows that;
    // else the frame the program kept of its last paint.
    Outcome saved = Outcome::Error("no window given");
    if (crash.window != 0)
      saved = SaveWindowAsJpeg(crash.window, crash.screenshot_quality, picture);
    if (!saved && crash.frame != 0) {
      const Outcome kept =
          SaveProcessFrameAsJpeg(crash.pid, crash.frame, crash.screenshot_quality, picture);
      saved = kept ? kept : Outcome::Error(saved.message() + "; kept frame: " + kept.message());
    }
    if (saved)
      files.push_back({kReportScreenshotName, "Window Screenshot"});
    else
      notes += "Screenshot: " + saved.message() + "\n";
  }

  if (ProcessDumpsSupported()) {
    const Outcome dumped = WriteProcessDump(crash, partial / kReportMinidumpName);
    if (dumped)
      files.push_back({kReportMinidumpName, "Crash Minidump"});
    else
      notes += "Minidump: " + dumped.message() + "\n";
  }

  const CapturedStacks stacks = CaptureStacks(crash.pid);
  std::vector<MappedRange> modules = ReadModuleMap(crash.pid);
  std::string text = ComposeReportText(header, stacks.threads, modules);
  if (!stacks.outcome) notes += "Stacks: " + stacks.outcome.message() + "\n";
  if (!notes.empty()) text += "\nNotes:\n" + notes;

  const std::filesystem::path log = FindCurrentLog(options.logs);
  const std::string log_tail =
      log.empty() ? std::string() : ReadLastLines(log, kLogLines, kLogBytes);
  if (!WriteText(partial / kReportLogName, log_tail) ||
      !WriteText(partial / kReportTextName, text) ||
      !WriteText(partial / kReportDescriptionName,
                 ComposeCrashDescription(header, IsoTime(utc), files)))
    return Outcome::Error("cannot write the report into " + PathToUtf8(partial));
  std::filesystem::rename(partial, finished, ec);
  if (ec) return Outcome::Error("cannot finish " + PathToUtf8(finished) + ": " + ec.message());
  return finished;
}

int RunCrash(const SenderOptions& options, const std::filesystem::path& sender_program) {
  auto report = CollectReport(options);
  if (!report) {
    std::fprintf(stderr, "crash-sender: %s\n", report.outcome().message().c_str());
    return 1;
  }
  // The question may wait for the user for long; the crashed process is not
  // kept waiting for it.
  if (Outcome started = StartDetached(sender_program, OfferArguments(options), options.reports);
      !started) {
    std::fprintf(stderr, "crash-sender: cannot start the offer: %s\n", started.message().c_str());
    return 1;
  }
  return 0;
}
