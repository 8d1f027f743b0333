#include "base/archive/zip_times.h"

#include <ctime>

namespace {

constexpr std::uint16_t kExtendedTimestampId = 0x5455;

std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::int64_t ReadI32(const std::uint8_t* p) {
  std::uint32_t v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                    (static_cast<std::uint32_t>(p[2]) << 16) |
                    (static_cast<std::uint32_t>(p[3]) << 24);
  return static_cast<std::int32_t>(v);
}

}  // namespace

std::optional<ExtendedTimestamp> FindExtendedTimestamp(std::span<const std::uint8_t> extra) {
  std::size_t at = 0;
  while (at + 4 <= extra.size()) {
    std::uint16_t id = ReadU16(&extra[at]);
    std::size_t size = ReadU16(&extra[at + 2]);
    std::size_t body = at + 4;
    if (body + size > extra.size()) break;
    if (id == kExtendedTimestampId && size >= 1) {
      ExtendedTimestamp times;
      std::uint8_t flags = extra[body];
      std::size_t field = body + 1;
      std::size_t end = body + size;
      std::optional<std::int64_t>* slots[] = {&times.modified, &times.accessed, &times.created};
      for (int bit = 0; bit < 3; ++bit) {
        if (!(flags & (1 << bit))) continue;
        if (field + 4 > end) break;
        *slots[bit] = ReadI32(&extra[field]);
        field += 4;
      }
      return times;
    }
    at = body + size;
  }
  return std::nullopt;
}

std::int64_t DosTimeToEpoch(unsigned year, unsigned month0, unsigned day, unsigned hour,
                            unsigned minute, unsigned second) {
  std::tm parts{};
  parts.tm_year = static_cast<int>(year) - 1900;
  parts.tm_mon = static_cast<int>(month0);
  parts.tm_mday = static_cast<int>(day);
  parts.tm_hour = static_cast<int>(hour);
  parts.tm_min = static_cast<int>(minute);
  parts.tm_sec = static_cast<int>(second);
  parts.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&parts));
}
