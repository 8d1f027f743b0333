#include "app/crash_sender/crash_run.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>

#include "app/crash/report_layout.h"
#include "app/crash_sender/log_tail.h"
#include "app/crash_sender/module_map.h"
#include "app/crash_sender/report_text.h"
#include "app/crash_sender/stack_capture.h"
#include "app/crash_sender/window_screenshot.h"
#include "base/core/utf8_path.h"
#include "base/system/process.h"

namespace {

constexpr std::size_t kLogLines = 200;
constexpr std::size_t kLogBytes = std::size_t{64} * 1024;

std::string FormatUtc(std::time_t when, const char* format) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  char text[64];
  std::strftime(text, sizeof(text), format, &utc);
  return text;
}

std::string SystemName() {
  utsname name{};
  if (uname(&name) != 0) return "unknown";
  return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

bool WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace

std::optional<std::filesystem::path> CollectReport(const SenderOptions& options,
                                                   std::string* error) {
  const CrashFacts& crash = options.crash;
  const std::time_t now = std::time(nullptr);
  ReportHeader header;
  header.app_name = options.app_name;
  header.app_version = options.app_version;
  header.report_id = FormatUtc(now, "%Y%m%d-%H%M%S-") + std::to_string(crash.pid);
  header.time_utc = FormatUtc(now, "%Y-%m-%d %H:%M:%S UTC");
  header.system = SystemName();
  std::error_code ec;
  header.executable =
      std::filesystem::read_symlink("/proc/" + std::to_string(crash.pid) + "/exe", ec).string();
  header.crash = crash;

  const std::filesystem::path partial = options.reports / (header.report_id + kPartialSuffix);
  const std::filesystem::path finished = options.reports / header.report_id;
  std::filesystem::create_directories(partial, ec);
  if (ec) {
    if (error) *error = "cannot create " + PathToUtf8(partial) + ": " + ec.message();
    return std::nullopt;
  }

  // The window first: its picture is what the user saw, before anything else
  // happens on the screen.
  std::string notes;
  if (crash.screenshot_quality > 0 && crash.window != 0) {
    std::string why;
    if (!SaveWindowAsJpeg(crash.window, crash.screenshot_quality, partial / kReportScreenshotName,
                          &why))
      notes += "Screenshot: " + why + "\n";
  }

  std::string capture_error;
  std::vector<ThreadStack> stacks = CaptureStacks(crash.pid, &capture_error);
  std::vector<MappedRange> modules = ReadModuleMap(crash.pid);
  std::string text = ComposeReportText(header, stacks, modules);
  if (!capture_error.empty()) notes += "Stacks: " + capture_error + "\n";
  if (!notes.empty()) text += "\nNotes:\n" + notes;

  const std::filesystem::path log = FindCurrentLog(options.logs);
  const std::string log_tail =
      log.empty() ? std::string() : ReadLastLines(log, kLogLines, kLogBytes);
  if (!WriteText(partial / kReportLogName, log_tail) ||
      !WriteText(partial / kReportTextName, text)) {
    if (error) *error = "cannot write the report into " + PathToUtf8(partial);
    return std::nullopt;
  }
  std::filesystem::rename(partial, finished, ec);
  if (ec) {
    if (error) *error = "cannot finish " + PathToUtf8(finished) + ": " + ec.message();
    return std::nullopt;
  }
  return finished;
}

int RunCrash(const SenderOptions& options, const std::filesystem::path& sender_program) {
  std::string error;
  auto report = CollectReport(options, &error);
  if (!report) {
    std::fprintf(stderr, "crash-sender: %s\n", error.c_str());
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
