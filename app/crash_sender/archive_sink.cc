#include "app/crash_sender/archive_sink.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

struct SinkCursor {
  ArchiveSink* sink;
  std::uint64_t position = 0;
};

voidpf ZCALLBACK Open(voidpf, const void* name, int) {
  if (!name) return nullptr;
  auto* sink = static_cast<ArchiveSink*>(const_cast<void*>(name));
  sink->bytes.clear();
  return new SinkCursor{sink, 0};
}

uLong ZCALLBACK Read(voidpf, voidpf stream, void* buffer, uLong size) {
  auto* cursor = static_cast<SinkCursor*>(stream);
  const std::string& bytes = cursor->sink->bytes;
  const std::uint64_t left = bytes.size() - std::min<std::uint64_t>(cursor->position, bytes.size());
  const std::uint64_t count = std::min<std::uint64_t>(left, size);
  if (count) std::memcpy(buffer, bytes.data() + cursor->position, count);
  cursor->position += count;
  return static_cast<uLong>(count);
}

// Writes at the position, past the end too: minizip goes back to fill in each
// entry's sizes once it has written the entry.
uLong ZCALLBACK Write(voidpf, voidpf stream, const void* buffer, uLong size) {
  auto* cursor = static_cast<SinkCursor*>(stream);
  std::string& bytes = cursor->sink->bytes;
  const std::uint64_t end = cursor->position + size;
  if (end > bytes.size()) bytes.resize(end);
  if (size) std::memcpy(bytes.data() + cursor->position, buffer, size);
  cursor->position = end;
  return size;
}

ZPOS64_T ZCALLBACK Tell(voidpf, voidpf stream) {
  return static_cast<SinkCursor*>(stream)->position;
}

long ZCALLBACK Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* cursor = static_cast<SinkCursor*>(stream);
  // A relative seek backwards comes as an offset that wrapped around.
  const auto delta = static_cast<std::int64_t>(offset);
  const auto size = static_cast<std::int64_t>(cursor->sink->bytes.size());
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
  delete static_cast<SinkCursor*>(stream);
  return 0;
}

int ZCALLBACK Error(voidpf, voidpf) {
  return 0;
}

}  // namespace

zlib_filefunc64_def ArchiveSinkFunctions() {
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
