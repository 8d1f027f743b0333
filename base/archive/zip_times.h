// Time stamps of ZIP entries: the extended-timestamp extra field ("UT") and the
// MS-DOS date and time that every entry carries.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

struct ExtendedTimestamp {
  std::optional<std::int64_t> modified;
  std::optional<std::int64_t> accessed;
  std::optional<std::int64_t> created;
};

// Finds the "UT" block (id 0x5455) in an extra field and reads the times it holds.
// A block shorter than its flags promise yields only the times that fit.
std::optional<ExtendedTimestamp> FindExtendedTimestamp(std::span<const std::uint8_t> extra);

// MS-DOS date and time as the archive stores them (local time by convention),
// in seconds since the epoch.
std::int64_t DosTimeToEpoch(unsigned year, unsigned month0, unsigned day, unsigned hour,
                            unsigned minute, unsigned second);
