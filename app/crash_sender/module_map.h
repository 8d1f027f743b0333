// The crashed process's loaded files, from /proc/<pid>/maps, to name the module
// and file offset of each stack address.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

struct MappedRange {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::uint64_t file_offset = 0;
  std::string permissions;  // "r-xp"
  std::string path;         // empty for anonymous memory
};

std::vector<MappedRange> ParseMaps(const std::string& maps_text);
std::vector<MappedRange> ReadModuleMap(pid_t pid);

// The file-backed range holding address, or null.
const MappedRange* FindMappedRange(const std::vector<MappedRange>& ranges, std::uint64_t address);
