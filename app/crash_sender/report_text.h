// The readable part of a crash report: what happened, every thread's stack with
// module and offset of each address, and the module map.
#pragma once

#include <string>
#include <vector>

#include "app/crash_sender/module_map.h"
#include "app/crash_sender/sender_options.h"
#include "app/crash_sender/stack_capture.h"

struct ReportHeader {
  std::string app_name;
  std::string app_version;
  std::string report_id;
  std::string time_utc;  // "2026-12-15 08:40:00 UTC"
  std::string executable;
  std::string system;  // kernel name and release
  CrashFacts crash;
};

// "SIGSEGV", "SIGABRT", ... or "signal N".
std::string SignalName(int signal);

// One frame as "#3  0x00005555555551f0 Function()+0x12 (/path/module+0x11f0)".
std::string FormatFrame(std::size_t index, const StackFrame& frame,
                        const std::vector<MappedRange>& modules);

std::string ComposeReportText(const ReportHeader& header, const std::vector<ThreadStack>& stacks,
                              const std::vector<MappedRange>& modules);
