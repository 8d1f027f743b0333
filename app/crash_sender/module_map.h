// The crashed process's loaded files, to name the module and file offset of
// each stack address, and the program it was running.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/system/process.h"

struct MappedRange {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::uint64_t file_offset = 0;
  std::string permissions;  // "r-xp"
  std::string path;         // empty for anonymous memory
};

std::vector<MappedRange> ReadModuleMap(ProcessId pid);

// The file-backed range holding address, or null.
const MappedRange* FindMappedRange(const std::vector<MappedRange>& ranges, std::uint64_t address);

// The program file pid runs; empty when it cannot be read.
std::filesystem::path ProcessExecutable(ProcessId pid);

// The system the report comes from: kernel name, release and machine.
std::string SystemDescription();
