// The parts of a pending file that are the same on every platform: it keeps
// its handle and names, and a file never finished is discarded.
#include "base/archive/unpack_file.h"

#include <utility>

PendingFile::PendingFile(NativeHandle file, std::filesystem::path temporary,
                         std::filesystem::path target)
    : file_(file), temporary_(std::move(temporary)), target_(std::move(target)) {}

PendingFile::~PendingFile() {
  Discard();
}
