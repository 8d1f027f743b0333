// Read-only access to a ZIP archive held in memory or in a file, without
// unpacking it whole. Serves the loader's embedded package and the skin archive.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/core/outcome.h"

struct ArchiveEntry {
  std::string name;          // as stored (narrow text)
  std::uint32_t attributes;  // external attributes as stored (Unix mode in the high 16 bits)
  std::uint16_t madeBy;      // host system of "version made by" (3 = Unix)
  std::int64_t modified;     // modification time, seconds since the epoch (UT field, else DOS time)
  std::int64_t accessed;     // access time, seconds since the epoch (UT field, else = modified)
  std::uint64_t compressedSize;
  std::uint64_t uncompressedSize;
  std::int64_t created = 0;  // creation time (UT field, else = modified); informational here

  // A folder: the Unix directory bit or the MS-DOS folder bit is set.
  bool IsFolder() const;
  // No owner-write permission, or the MS-DOS read-only bit. An entry without any
  // Unix permission bits therefore counts as read-only: its owner-write bit is clear.
  bool IsReadOnly() const;
  // Permission bits the unpacked file gets: the stored Unix permissions when the
  // entry has them (set-id and sticky bits dropped: they are never taken from an
  // archive), else 0644 or 0755 for folders; write bits removed when read-only.
  std::uint32_t PermissionBits() const;
};

// Result codes of PackageArchive::ExtractTo besides 0 (success) and the system
// error numbers of failed file operations (always below 4096).
inline constexpr int kExtractBadIndex = 0x10001;  // no entry with that index
inline constexpr int kExtractCorrupt = 0x10002;   // reading, inflating or the CRC check failed

class PackageArchive {
 public:
  // Opens an archive held in memory; the bytes must outlive the archive. A
  // failure says why (not a ZIP archive, an unreadable central directory).
  static Result<std::unique_ptr<PackageArchive>> OpenMemory(std::span<const std::uint8_t> bytes);
  // Opens an archive file.
  static Result<std::unique_ptr<PackageArchive>> OpenFile(const std::filesystem::path& file);
  virtual ~PackageArchive() = default;

  virtual std::size_t EntryCount() const = 0;
  // Entries in central-directory order.
  virtual const std::vector<ArchiveEntry>& Entries() const = 0;
  // The entry at index (index < EntryCount()).
  const ArchiveEntry& Entry(std::size_t index) const { return Entries().at(index); }
  // The whole content of the named entry (exact, case-sensitive name), or nothing
  // (also when its declared size is more than the archive can hold).
  virtual std::optional<std::string> ReadEntry(const std::string& name) = 0;

  // Unpacks the entry at index into the file target, a full path whose folder
  // must exist (no folders are made). The content is written to a temporary file
  // in that folder and renamed over target only when it is complete and its CRC
  // matches, so an existing regular file there is replaced whole or not at all;
  // a symbolic link there is not followed (the call fails with ELOOP). The file
  // gets the entry's permission bits and its modification and access times.
  // A folder entry makes the folder target. An entry whose declared sizes the
  // archive cannot hold fails as corrupt before anything is written. Returns 0,
  // a system error number, or one of the kExtract codes above. Writes in pieces
  // of 16 384 bytes.
  [[nodiscard]] virtual int ExtractTo(std::size_t index, const std::filesystem::path& target) = 0;
};
