#include "base/archive/package_archive.h"

#include <unzip.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "base/archive/memory_io.h"
#include "base/archive/unpack_file.h"
#include "base/archive/zip_times.h"

namespace {

constexpr std::size_t kPieceSize = 16384;
constexpr std::uint16_t kHostUnix = 3;
// Nothing this program ships comes near; a larger claim is damage.
constexpr std::uint64_t kLargestEntry = std::uint64_t(4) << 30;
// Deflate never expands by more than this factor (plus a little for the end).
constexpr std::uint64_t kMostInflation = 1032;
constexpr std::uint64_t kInflationSlack = 64 * std::uint64_t{1024};
// What ReadEntry sets aside before reading; larger entries grow as they arrive.
constexpr std::uint64_t kLargestUpfrontReserve = std::uint64_t{16} * 1024 * 1024;

// Whether an entry's declared sizes are possible in an archive of archiveSize
// bytes. They are checked before anything is allocated or written on their word.
bool PlausibleSizes(const ArchiveEntry& entry, std::uint64_t archiveSize) {
  if (entry.compressedSize > archiveSize) return false;
  if (entry.uncompressedSize > kLargestEntry) return false;
  return entry.uncompressedSize <= entry.compressedSize * kMostInflation + kInflationSlack;
}

class MinizipArchive final : public PackageArchive {
 public:
  // memory is kept alive for the archive's lifetime when reading from memory.
  MinizipArchive(unzFile zip, std::unique_ptr<MemoryBlock> memory, std::uint64_t size)
      : zip_(zip), memory_(std::move(memory)), size_(size) {}
  ~MinizipArchive() override { unzClose(zip_); }

  Outcome ReadDirectory();

  std::size_t EntryCount() const override { return entries_.size(); }
  const std::vector<ArchiveEntry>& Entries() const override { return entries_; }
  std::optional<std::string> ReadEntry(const std::string& name) override;
  int ExtractTo(std::size_t index, const std::filesystem::path& target) override;

 private:
  int ExtractFolder(const ArchiveEntry& entry, const std::filesystem::path& target);
  int ExtractFile(const ArchiveEntry& entry, const std::filesystem::path& target);
  std::optional<ExtendedTimestamp> LocalTimestamp();

  unzFile zip_;
  std::unique_ptr<MemoryBlock> memory_;
  std::uint64_t size_;  // bytes of the whole archive
  std::vector<ArchiveEntry> entries_;
  std::vector<unz64_file_pos> positions_;
};

Outcome MinizipArchive::ReadDirectory() {
  int status = unzGoToFirstFile(zip_);
  while (status == UNZ_OK) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    std::string name(info.size_filename, '\0');
    std::vector<std::uint8_t> extra(info.size_file_extra);
    if (unzGetCurrentFileInfo64(zip_, &info, name.data(), static_cast<uLong>(name.size() + 1),
                                extra.data(), static_cast<uLong>(extra.size()), nullptr,
                                0) != UNZ_OK) {
      break;
    }
    // minizip writes the terminator only when the buffer has room; it has.
    name.resize(info.size_filename);

    ArchiveEntry entry{};
    entry.name = std::move(name);
    entry.attributes = static_cast<std::uint32_t>(info.external_fa);
    entry.madeBy = static_cast<std::uint16_t>(info.version >> 8);
    entry.compressedSize = info.compressed_size;
    entry.uncompressedSize = info.uncompressed_size;
    std::int64_t dosTime =
        DosTimeToEpoch(info.tmu_date.tm_year, info.tmu_date.tm_mon, info.tmu_date.tm_mday,
                       info.tmu_date.tm_hour, info.tmu_date.tm_min, info.tmu_date.tm_sec);
    auto stamp = FindExtendedTimestamp(extra);
    entry.modified = stamp && stamp->modified ? *stamp->modified : dosTime;
    entry.accessed = stamp && stamp->accessed ? *stamp->accessed : entry.modified;
    entry.created = stamp && stamp->created ? *stamp->created : entry.modified;

    unz64_file_pos position{};
    if (unzGetFilePos64(zip_, &position) != UNZ_OK) break;
    entries_.push_back(std::move(entry));
    positions_.push_back(position);
    status = unzGoToNextFile(zip_);
  }
  if (status != UNZ_END_OF_LIST_OF_FILE && status != UNZ_OK)
    return Outcome::Error("the central directory cannot be read (" + std::to_string(status) + ")");
  if (status == UNZ_OK) return Outcome::Error("an entry of the central directory cannot be read");
  return Outcome::Ok();
}

std::optional<std::string> MinizipArchive::ReadEntry(const std::string& name) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name != name) continue;
    if (!PlausibleSizes(entries_[i], size_)) return std::nullopt;
    if (unzGoToFilePos64(zip_, &positions_[i]) != UNZ_OK) return std::nullopt;
    if (unzOpenCurrentFile(zip_) != UNZ_OK) return std::nullopt;
    std::string content;
    char piece[kPieceSize];
    int got = 0;
    try {
      // Even a plausible size is only a claim: the room grows with what arrives.
      content.reserve(std::min(entries_[i].uncompressedSize, kLargestUpfrontReserve));
      while ((got = unzReadCurrentFile(zip_, piece, sizeof piece)) > 0) content.append(piece, got);
    } catch (const std::bad_alloc&) {
      unzCloseCurrentFile(zip_);
      return std::nullopt;
    }
    // Closing checks the CRC once the whole entry was read.
    if (unzCloseCurrentFile(zip_) != UNZ_OK || got < 0) return std::nullopt;
    return content;
  }
  return std::nullopt;
}

int MinizipArchive::ExtractTo(std::size_t index, const std::filesystem::path& target) {
  if (index >= entries_.size()) return kExtractBadIndex;
  if (unzGoToFilePos64(zip_, &positions_[index]) != UNZ_OK) return kExtractCorrupt;
  const ArchiveEntry& entry = entries_[index];
  if (!PlausibleSizes(entry, size_)) return kExtractCorrupt;
  return entry.IsFolder() ? ExtractFolder(entry, target) : ExtractFile(entry, target);
}

int MinizipArchive::ExtractFolder(const ArchiveEntry& entry, const std::filesystem::path& target) {
  return MakeUnpackedFolder(target, entry.PermissionBits()).system_error();
}

// The local header's copy of the UT field may hold access and creation times
// that the central directory's copy leaves out.
std::optional<ExtendedTimestamp> MinizipArchive::LocalTimestamp() {
  int size = unzGetLocalExtrafield(zip_, nullptr, 0);
  if (size <= 0) return std::nullopt;
  std::vector<std::uint8_t> extra(static_cast<std::size_t>(size));
  if (unzGetLocalExtrafield(zip_, extra.data(), static_cast<unsigned>(size)) != size)
    return std::nullopt;
  return FindExtendedTimestamp(extra);
}

// The content goes to a temporary file beside the target and is renamed over it
// only once it is complete and its CRC matched: a full disk or a damaged entry
// leaves the previous copy as it was, and no reader ever sees half a file.
int MinizipArchive::ExtractFile(const ArchiveEntry& entry, const std::filesystem::path& target) {
  auto pending = PendingFile::Begin(target);
  if (!pending) return pending.outcome().system_error();
  if (unzOpenCurrentFile(zip_) != UNZ_OK) return kExtractCorrupt;

  int result = 0;
  std::vector<char> piece(kPieceSize);
  std::uint64_t written = 0;
  while (true) {
    int got = unzReadCurrentFile(zip_, piece.data(), static_cast<unsigned>(piece.size()));
    if (got == 0) break;
    if (got < 0) {
      result = kExtractCorrupt;
      break;
    }
    const Outcome status =
        (*pending)->Write(std::string_view(piece.data(), static_cast<std::size_t>(got)));
    if (!status) {
      result = status.system_error();
      break;
    }
    written += static_cast<std::uint64_t>(got);
  }
  // Read while the entry is open; closing checks the CRC.
  const auto local = LocalTimestamp();
  if (unzCloseCurrentFile(zip_) != UNZ_OK && result == 0) result = kExtractCorrupt;
  if (result == 0 && written != entry.uncompressedSize) result = kExtractCorrupt;
  if (result != 0) return result;

  const std::int64_t modified = local && local->modified ? *local->modified : entry.modified;
  const std::int64_t accessed = local && local->accessed ? *local->accessed : entry.accessed;
  const std::int64_t created = local && local->created ? *local->created : entry.created;
  // The mode is set exactly (no umask) so that read-only entries stay read-only
  // and programs stay executable whatever umask the user runs with.
  return (*pending)
      ->Finish(accessed, modified, entry.PermissionBits(), created, entry.attributes & 0xFF)
      .system_error();
}

Result<std::unique_ptr<PackageArchive>> Finish(unzFile zip, std::unique_ptr<MemoryBlock> memory,
                                               std::uint64_t size) {
  if (!zip) return Outcome::Error("not a readable ZIP archive");
  auto archive = std::make_unique<MinizipArchive>(zip, std::move(memory), size);
  if (Outcome read = archive->ReadDirectory(); !read) return read;
  return std::unique_ptr<PackageArchive>(std::move(archive));
}

}  // namespace

Result<std::unique_ptr<PackageArchive>> PackageArchive::OpenMemory(
    std::span<const std::uint8_t> bytes) {
  auto memory = std::make_unique<MemoryBlock>(MemoryBlock{bytes});
  zlib_filefunc64_def functions = MemoryFileFunctions();
  unzFile zip = unzOpen2_64(memory.get(), &functions);
  return Finish(zip, std::move(memory), bytes.size());
}

Result<std::unique_ptr<PackageArchive>> PackageArchive::OpenFile(
    const std::filesystem::path& file) {
  const Result<std::uint64_t> size = FileSizeOf(file);
  if (!size) return Outcome::FromErrno("not a readable ZIP archive", size.outcome().system_error());
  unzFile zip = OpenZipArchiveFile(file);
  return Finish(zip, nullptr, *size);
}
