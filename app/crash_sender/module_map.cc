#include "app/crash_sender/module_map.h"

const MappedRange* FindMappedRange(const std::vector<MappedRange>& ranges, std::uint64_t address) {
  for (const auto& range : ranges)
    if (address >= range.start && address < range.end && !range.path.empty()) return &range;
  return nullptr;
}
