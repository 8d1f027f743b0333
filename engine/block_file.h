// One file of a download held open for writing blocks at any offset. The
// library's portable back end opens and closes a file for every 16 KiB block;
// keeping the handle saves those calls on each block.
#pragma once

#include <boost/system/error_code.hpp>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

class BlockFile {
 public:
  virtual ~BlockFile() = default;
  // Writes all of data at offset; on failure says why in error.
  virtual bool WriteAt(std::int64_t offset, std::span<const char> data,
                       boost::system::error_code& error) = 0;
  // Reads into data from offset; the bytes read, fewer at the file's end, or
  // -1 with the reason in error.
  virtual std::int64_t ReadAt(std::int64_t offset, std::span<char> data,
                              boost::system::error_code& error) = 0;
};

// Opens path for reading and writing, making it (but not its folders) when it
// is missing and create is set. Other handles may open, sync, rename or delete it meanwhile, as
// the library's own back end and the resume writer do. The platform's part
// (block_file_posix.cc, block_file_win32.cc).
std::unique_ptr<BlockFile> OpenBlockFile(const std::filesystem::path& path, bool create,
                                         boost::system::error_code& error);

// Whether an open failed because a folder on the way is missing.
bool IsMissingFolder(const boost::system::error_code& error);
