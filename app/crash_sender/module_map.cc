#include "app/crash_sender/module_map.h"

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

std::vector<MappedRange> ReadModuleMap(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
  std::stringstream text;
  text << in.rdbuf();
  return ParseMaps(text.str());
}

const MappedRange* FindMappedRange(const std::vector<MappedRange>& ranges, std::uint64_t address) {
  for (const auto& range : ranges)
    if (address >= range.start && address < range.end && !range.path.empty()) return &range;
  return nullptr;
}
