// Writes ZIP archives whose bytes depend only on their inputs: entries in the
// order given, one fixed time for all, deflated, the Unix mode in the external
// attributes and an extended-timestamp ("UT") extra field.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/core/outcome.h"

struct ZipItem {
  std::string name;              // stored name; ending in "/" makes a folder entry
  std::filesystem::path source;  // file to read the content from, or empty:
  std::string content;           // ... then this is the content
  std::uint32_t mode = 0100644;  // Unix mode; permission bits alone mean a regular file
  // Unusual entries, for readers that must cope with archives made elsewhere:
  bool unixHost = true;              // false: "made by" MS-DOS, external attributes = dosAttributes
  std::uint32_t dosAttributes = 0;   // MS-DOS attribute byte (only when !unixHost)
  bool timestampField = true;        // false: no "UT" extra field, only the MS-DOS time
  bool deflate = true;               // false: stored
  std::optional<std::int64_t> time;  // this entry's time instead of the archive's
};

struct ZipOptions {
  std::int64_t time = 1704067200;  // 2024-01-01 00:00:00 UTC
};

// Writes the archive to output (replacing it). On failure no partial archive
// is left at output.
Outcome WriteZip(const std::filesystem::path& output, const std::vector<ZipItem>& items,
                 const ZipOptions& options);

// Reads "name|source|mode" lines (mode in octal); blank lines and lines that
// begin with '#' are skipped. A malformed line fails the whole list.
Result<std::vector<ZipItem>> ReadZipList(const std::filesystem::path& list);

// Parses an octal mode; permission bits alone get the regular-file type
// (or the folder type for names ending in "/").
std::optional<std::uint32_t> ParseMode(const std::string& text, bool folder);
