// minizip file functions that write an archive into a string, so that a report
// is packed without a temporary file.
#pragma once

#include <ioapi.h>

#include <string>

// The "file name" handed to zipOpen2_64 together with ArchiveSinkFunctions():
// the archive's bytes end up in bytes.
struct ArchiveSink {
  std::string bytes;
};

zlib_filefunc64_def ArchiveSinkFunctions();
