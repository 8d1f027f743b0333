#include "app/crash_sender/report_text.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <set>

namespace {

std::string Hex(std::uint64_t value, int width = 0) {
  char text[32];
  std::snprintf(text, sizeof(text), "0x%0*" PRIx64, width, value);
  return text;
}

void AppendThread(std::string& out, const ThreadStack& stack, bool crashed,
                  const std::vector<MappedRange>& modules) {
  out += "Thread " + std::to_string(stack.tid) + " \"" + stack.name + "\"";
  if (crashed) out += " (crashed)";
  out += ":\n";
  for (std::size_t i = 0; i < stack.frames.size(); ++i)
    out += "  " + FormatFrame(i, stack.frames[i], modules) + "\n";
  if (!stack.error.empty()) out += "  (" + stack.error + ")\n";
  out += "\n";
}

}  // namespace

std::string FormatFrame(std::size_t index, const StackFrame& frame,
                        const std::vector<MappedRange>& modules) {
  std::string line = "#" + std::to_string(index);
  line.append(index < 10 ? "  " : " ");
  line += Hex(frame.ip, 16) + " ";
  if (frame.signal_frame)
    line += "<signal handler called>";
  else if (!frame.function.empty())
    line += frame.function + "+" + Hex(frame.function_offset);
  else
    line += "??";
  if (const MappedRange* range = FindMappedRange(modules, frame.ip))
    line += " (" + range->path + "+" + Hex(frame.ip - range->start + range->file_offset) + ")";
  return line;
}

std::string ComposeReportText(const ReportHeader& header, const std::vector<ThreadStack>& stacks,
                              const std::vector<MappedRange>& modules) {
  const CrashFacts& crash = header.crash;
  std::string out;
  out += "Application: " + header.app_name + "\n";
  out += "Version: " + header.app_version + "\n";
  out += "Report: " + header.report_id + "\n";
  out += "Time: " + header.time_utc + "\n";
  out += "System: " + header.system + "\n";
  out += "Executable: " + header.executable + "\n";
  out += "Process: " + std::to_string(crash.pid) + "\n";
  out += "Signal: " + SignalName(crash.signal) + " (" + std::to_string(crash.signal) + "), code " +
         std::to_string(crash.code) + "\n";
  out += "Address: " + Hex(crash.address) + "\n";
  if (!crash.reason.empty()) out += "Reason: " + crash.reason + "\n";
  out += "Crashed thread: " + std::to_string(crash.tid) + "\n\n";

  // The crashed thread first: that is the stack a reader looks for.
  for (const auto& stack : stacks)
    if (stack.tid == crash.tid) AppendThread(out, stack, true, modules);
  for (const auto& stack : stacks)
    if (stack.tid != crash.tid) AppendThread(out, stack, false, modules);

  out += "Modules:\n";
  std::set<std::string> listed;
  for (const auto& range : modules) {
    if (range.path.empty() || range.path.front() == '[' || !listed.insert(range.path).second)
      continue;
    // The lowest mapping of each file is its load base.
    out += "  " + Hex(range.start, 16) + " " + range.path + "\n";
  }
  return out;
}
