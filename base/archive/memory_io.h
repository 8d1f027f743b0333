// minizip file functions over memory: an archive linked into the program is
// read in place instead of being written out first, and a report is packed
// into a string without a temporary file.
#pragma once

#include <ioapi.h>

#include <cstdint>
#include <span>
#include <string>

// The "file name" handed to unzOpen2_64 together with MemoryFileFunctions():
// every open gets its own read position over the same bytes.
struct MemoryBlock {
  std::span<const std::uint8_t> bytes;
};

zlib_filefunc64_def MemoryFileFunctions();

// The "file name" handed to zipOpen2_64 together with ArchiveSinkFunctions():
// the archive's bytes end up in bytes.
struct ArchiveSink {
  std::string bytes;
};

zlib_filefunc64_def ArchiveSinkFunctions();
