// The ZIP reader on arbitrary bytes: the loader's own package is trusted, but
// the skin archive is a file on disk anyone in the user's account can replace.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

#include "base/archive/package_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto archive = PackageArchive::OpenMemory(std::span<const std::uint8_t>(data, size));
  if (!archive) return 0;
  PackageArchive& reader = **archive;
  // Unpacking is where sizes, CRCs and inflate meet the disk: extract each
  // entry into one scratch folder, and read each by name as the skin does.
  static const std::filesystem::path scratch = [] {
    auto folder = std::filesystem::temp_directory_path() /
                  ("zip-fuzz-" + std::to_string(static_cast<long>(::getpid())));
    std::filesystem::create_directories(folder);
    return folder;
  }();
  for (std::size_t i = 0; i < reader.EntryCount() && i < 64; ++i) {
    const ArchiveEntry& entry = reader.Entry(i);
    (void)reader.ReadEntry(entry.name);            // any answer is fine; no crash is the property
    (void)reader.ExtractTo(i, scratch / "entry");  // likewise
    std::error_code ignored;
    std::filesystem::remove_all(scratch / "entry", ignored);
  }
  return 0;
}
