#include "app/crash_sender/module_map_posix.h"

#include <sys/utsname.h>

#include <fstream>
#include <sstream>

std::vector<MappedRange> ParseMaps(const std::string& maps_text) {
  std::vector<MappedRange> ranges;
  std::istringstream lines(maps_text);
  std::string line;
  while (std::getline(lines, line)) {
    // start-end perms offset dev inode [path]
    std::istringstream fields(line);
    std::string span, perms, offset, device, inode;
    if (!(fields >> span >> perms >> offset >> device >> inode)) continue;
    auto dash = span.find('-');
    if (dash == std::string::npos) continue;
    MappedRange range;
    try {
      range.start = std::stoull(span.substr(0, dash), nullptr, 16);
      range.end = std::stoull(span.substr(dash + 1), nullptr, 16);
      range.file_offset = std::stoull(offset, nullptr, 16);
    } catch (const std::exception&) {
      continue;
    }
    range.permissions = perms;
    std::getline(fields >> std::ws, range.path);
    ranges.push_back(std::move(range));
  }
  return ranges;
}

std::vector<MappedRange> ReadModuleMap(ProcessId pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
  std::stringstream text;
  text << in.rdbuf();
  return ParseMaps(text.str());
}

std::filesystem::path ProcessExecutable(ProcessId pid) {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
}

std::string SystemDescription() {
  utsname name{};
  if (uname(&name) != 0) return "unknown";
  return std::string(name.sysname) + " " + name.release + " " + name.machine;
}
