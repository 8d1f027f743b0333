// minizip file functions over a block of memory, so that an archive linked into
// the program is read in place instead of being written out first.
#pragma once

#include <ioapi.h>

#include <cstdint>
#include <span>

// The "file name" handed to unzOpen2_64 together with MemoryFileFunctions():
// every open gets its own read position over the same bytes.
struct MemoryBlock {
  std::span<const std::uint8_t> bytes;
};

zlib_filefunc64_def MemoryFileFunctions();
