#include "base/archive/memory_io.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

struct MemoryCursor {
  std::span<const std::uint8_t> bytes;
  std::uint64_t position = 0;
};

voidpf ZCALLBACK Open(voidpf, const void* name, int mode) {
  if (!name || (mode & ZLIB_FILEFUNC_MODE_WRITE)) return nullptr;
  const auto* block = static_cast<const MemoryBlock*>(name);
  return new MemoryCursor{block->bytes, 0};
}

uLong ZCALLBACK Read(voidpf, voidpf stream, void* buffer, uLong size) {
  auto* cursor = static_cast<MemoryCursor*>(stream);
  std::uint64_t left =
      cursor->bytes.size() - std::min<std::uint64_t>(cursor->position, cursor->bytes.size());
  std::uint64_t count = std::min<std::uint64_t>(left, size);
  if (count) std::memcpy(buffer, cursor->bytes.data() + cursor->position, count);
  cursor->position += count;
  return static_cast<uLong>(count);
}

uLong ZCALLBACK Write(voidpf, voidpf, const void*, uLong) {
  return 0;
}

ZPOS64_T ZCALLBACK Tell(voidpf, voidpf stream) {
  return static_cast<MemoryCursor*>(stream)->position;
}

long ZCALLBACK Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* cursor = static_cast<MemoryCursor*>(stream);
  // minizip moves backwards with a relative seek whose offset wrapped around,
  // as fseeko would read it: the offset is signed.
  const auto delta = static_cast<std::int64_t>(offset);
  std::int64_t target = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
      target = delta;
      break;
    case ZLIB_FILEFUNC_SEEK_CUR:
      target = static_cast<std::int64_t>(cursor->position) + delta;
      break;
    case ZLIB_FILEFUNC_SEEK_END:
      target = static_cast<std::int64_t>(cursor->bytes.size()) + delta;
      break;
    default:
      return -1;
  }
  if (target < 0 || static_cast<std::uint64_t>(target) > cursor->bytes.size()) return -1;
  cursor->position = static_cast<std::uint64_t>(target);
  return 0;
}

int ZCALLBACK Close(voidpf, voidpf stream) {
  delete static_cast<MemoryCursor*>(stream);
  return 0;
}

int ZCALLBACK Error(voidpf, voidpf) {
  return 0;
}

}  // namespace

zlib_filefunc64_def MemoryFileFunctions() {
  zlib_filefunc64_def functions{};
  functions.zopen64_file = Open;
  functions.zread_file = Read;
  functions.zwrite_file = Write;
  functions.ztell64_file = Tell;
  functions.zseek64_file = Seek;
  functions.zclose_file = Close;
  functions.zerror_file = Error;
  functions.opaque = nullptr;
  return functions;
}
