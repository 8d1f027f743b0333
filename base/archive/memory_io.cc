#include "base/archive/memory_io.h"

#include <algorithm>
#include <cstring>

namespace {

// A position over either the bytes being read or the string being written.
struct Cursor {
  std::span<const std::uint8_t> bytes;
  ArchiveSink* sink = nullptr;
  std::uint64_t position = 0;

  std::uint64_t Size() const { return sink ? sink->bytes.size() : bytes.size(); }
  const char* Data() const {
    return sink ? sink->bytes.data() : reinterpret_cast<const char*>(bytes.data());
  }
};

voidpf ZCALLBACK OpenBlock(voidpf, const void* name, int mode) {
  if (!name || (mode & ZLIB_FILEFUNC_MODE_WRITE)) return nullptr;
  return new Cursor{static_cast<const MemoryBlock*>(name)->bytes};
}

voidpf ZCALLBACK OpenSink(voidpf, const void* name, int) {
  if (!name) return nullptr;
  auto* sink = static_cast<ArchiveSink*>(const_cast<void*>(name));
  sink->bytes.clear();
  return new Cursor{{}, sink};
}

uLong ZCALLBACK Read(voidpf, voidpf stream, void* buffer, uLong size) {
  auto* cursor = static_cast<Cursor*>(stream);
  const std::uint64_t left = cursor->Size() - std::min(cursor->position, cursor->Size());
  const std::uint64_t count = std::min<std::uint64_t>(left, size);
  if (count) std::memcpy(buffer, cursor->Data() + cursor->position, count);
  cursor->position += count;
  return static_cast<uLong>(count);
}

// Writes at the position, past the end too: minizip goes back to fill in each
// entry's sizes once it has written the entry. Blocks are read-only.
uLong ZCALLBACK Write(voidpf, voidpf stream, const void* buffer, uLong size) {
  auto* cursor = static_cast<Cursor*>(stream);
  if (!cursor->sink) return 0;
  std::string& bytes = cursor->sink->bytes;
  const std::uint64_t end = cursor->position + size;
  if (end > bytes.size()) bytes.resize(end);
  if (size) std::memcpy(bytes.data() + cursor->position, buffer, size);
  cursor->position = end;
  return size;
}

ZPOS64_T ZCALLBACK Tell(voidpf, voidpf stream) {
  return static_cast<Cursor*>(stream)->position;
}

long ZCALLBACK Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* cursor = static_cast<Cursor*>(stream);
  // minizip moves backwards with a relative seek whose offset wrapped around,
  // as fseeko would read it: the offset is signed.
  const auto delta = static_cast<std::int64_t>(offset);
  const auto size = static_cast<std::int64_t>(cursor->Size());
  std::int64_t target = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
      target = delta;
      break;
    case ZLIB_FILEFUNC_SEEK_CUR:
      target = static_cast<std::int64_t>(cursor->position) + delta;
      break;
    case ZLIB_FILEFUNC_SEEK_END:
      target = size + delta;
      break;
    default:
      return -1;
  }
  if (target < 0 || target > size) return -1;
  cursor->position = static_cast<std::uint64_t>(target);
  return 0;
}

int ZCALLBACK Close(voidpf, voidpf stream) {
  delete static_cast<Cursor*>(stream);
  return 0;
}

int ZCALLBACK Error(voidpf, voidpf) {
  return 0;
}

zlib_filefunc64_def Functions(open64_file_func open) {
  zlib_filefunc64_def functions{};
  functions.zopen64_file = open;
  functions.zread_file = Read;
  functions.zwrite_file = Write;
  functions.ztell64_file = Tell;
  functions.zseek64_file = Seek;
  functions.zclose_file = Close;
  functions.zerror_file = Error;
  functions.opaque = nullptr;
  return functions;
}

}  // namespace

zlib_filefunc64_def MemoryFileFunctions() {
  return Functions(OpenBlock);
}

zlib_filefunc64_def ArchiveSinkFunctions() {
  return Functions(OpenSink);
}
