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

struct ArchiveEntry {
  std::string name;           // as stored (narrow text)
  std::uint32_t attributes;   // external attributes as stored (Unix mode in the high 16 bits)
  std::uint16_t madeBy;       // host system of "version made by" (3 = Unix)
  std::int64_t modified;      // modification time, seconds since the epoch (UT field, else DOS time)
  std::int64_t accessed;      // access time, seconds since the epoch (UT field, else = modified)
  std::uint64_t compressedSize;
  std::uint64_t uncompressedSize;
};

class PackageArchive {
 public:
  // Opens an archive held in memory; the bytes must outlive the archive.
  static std::unique_ptr<PackageArchive> OpenMemory(std::span<const std::uint8_t> bytes,
                                                    std::string* error = nullptr);
  // Opens an archive file.
  static std::unique_ptr<PackageArchive> OpenFile(const std::filesystem::path& file,
                                                  std::string* error = nullptr);
  virtual ~PackageArchive() = default;

  virtual std::size_t EntryCount() const = 0;
  // Entries in central-directory order.
  virtual const std::vector<ArchiveEntry>& Entries() const = 0;
  // The whole content of the named entry (exact, case-sensitive name), or nothing.
  virtual std::optional<std::string> ReadEntry(const std::string& name) = 0;
};
