#include "loader/unpack/loader.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <fstream>
#include <optional>
#include <set>

#include "base/archive/package_archive.h"
#include "base/archive/unpack_file.h"
#include "base/core/lack_of_room.h"
#include "base/core/utf8_path.h"
#include "loader/unpack/downloader_launch.h"
#include "loader/unpack/entry_path.h"

namespace {

// Where an entry goes below folder, or nothing for a name that could lead out of it.
std::optional<std::filesystem::path> SafeTarget(const std::filesystem::path& folder,
                                                const std::string& name) {
  auto relative = EntryRelativePath(name);
  if (!relative || !ParentsStayInside(folder, *relative)) return std::nullopt;
  return folder / *relative;
}

// Whether the file at target holds exactly content. Reads it in pieces and
// stops at the first difference: a wrong copy usually differs in its size.
bool HoldsExactly(const std::filesystem::path& target, const std::string& content) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(target, ec)) ||
      std::filesystem::file_size(target, ec) != content.size() || ec)
    return false;
  std::ifstream in(target, std::ios::binary);
  constexpr std::size_t kPiece = std::size_t{64} << 10;
  std::string piece(kPiece, '\0');
  std::size_t at = 0;
  while (in && at < content.size()) {
    const std::size_t want = std::min(piece.size(), content.size() - at);
    in.read(piece.data(), static_cast<std::streamsize>(want));
    if (static_cast<std::size_t>(in.gcount()) != want ||
        content.compare(at, want, piece, 0, want) != 0)
      return false;
    at += want;
  }
  return at == content.size();
}

// Result codes are shown the width of a pointer, as the loader always showed them.
constexpr int kPointerDigits = static_cast<int>(sizeof(void*) * 2);

bool EndsInSeparator(const std::string& folder) {
  return !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
}

}  // namespace

CLoader::CLoader(std::string folder, std::span<const std::uint8_t> package, std::FILE* out)
    : folder_(std::move(folder)), package_(package), out_(out) {}

int CLoader::Extract() {
  std::fprintf(out_, "CLoader::Extract()\n");
  auto opened = PackageArchive::OpenMemory(package_);
  failedEntries_.clear();
  outOfRoom_ = false;
  if (!opened) return 0;
  const auto& archive = *opened;
  const std::filesystem::path folder = PathFromUtf8(folder_);
  for (std::size_t index = 0; index < archive->EntryCount(); ++index) {
    const ArchiveEntry& entry = archive->Entry(index);
    auto safeTarget = SafeTarget(folder, entry.name);
    if (!safeTarget) {
      std::fprintf(out_, "SkipUnsafeName(%s)\n", entry.name.c_str());
      continue;
    }
    const std::filesystem::path& target = *safeTarget;
    if (entry.IsFolder()) {
      MakeFoldersInside(folder, *EntryRelativePath(entry.name));
      continue;
    }
    // A regular file is replaced by the archive's rename, and only by a complete
    // copy. Anything else there (a planted link, a folder) is removed first.
    if (Outcome cleared = ClearForFile(target); !cleared) {
      std::fprintf(out_, "DeleteFile(%s)=%d\n", PathToUtf8(target).c_str(), cleared.system_error());
    }
    int result = archive->ExtractTo(index, target);
    if (result != 0) {
      failedEntries_.push_back(index);
      outOfRoom_ = outOfRoom_ || IsLackOfRoom(result);
    }
    std::fprintf(out_, "UnZipItem(%s)=%0*" PRIXPTR "\n", entry.name.c_str(), kPointerDigits,
                 static_cast<std::uintptr_t>(static_cast<unsigned>(result)));
  }
  return 1;
}

bool CLoader::Check() {
  std::fprintf(out_, "CLoader::Check()\n");
  auto opened = PackageArchive::OpenMemory(package_);
  if (!opened) return false;
  const auto& archive = *opened;
  const std::filesystem::path folder = PathFromUtf8(folder_);
  keptCopies_ = 0;
  for (const ArchiveEntry& entry : archive->Entries()) {
    if (entry.IsFolder()) continue;
    // Names that Extract refused were never meant to be there.
    auto target = SafeTarget(folder, entry.name);
    if (!target) continue;
    std::fprintf(out_, "CheckFile(%s)=%d\n", PathToUtf8(*target).c_str(), errno);
    if (!SomethingAt(*target)) return false;
  }
  // Present is not enough: an entry that was not written whole left an older
  // copy, or another program's file, in its place, unless that copy is
  // exactly the package's.
  for (std::size_t index : failedEntries_) {
    const ArchiveEntry& entry = archive->Entry(index);
    const std::optional<std::string> content = archive->ReadEntry(entry.name);
    if (!content || !HoldsExactly(*SafeTarget(folder, entry.name), *content)) return false;
    std::fprintf(out_, "KeptIntactCopy(%s)\n", entry.name.c_str());
    ++keptCopies_;
  }
  return true;
}

std::vector<std::filesystem::path> CLoader::FileFolders() const {
  std::vector<std::filesystem::path> folders;
  const std::filesystem::path folder = PathFromUtf8(folder_);
  folders.push_back(folder);
  auto opened = PackageArchive::OpenMemory(package_);
  if (!opened) return folders;
  // One spelling per folder, with or without a separator at its end.
  auto key = [](const std::filesystem::path& path) {
    const std::filesystem::path normal = path.lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
  };
  std::set<std::filesystem::path> seen = {key(folder)};
  for (const ArchiveEntry& entry : (*opened)->Entries()) {
    if (entry.IsFolder()) continue;
    auto target = SafeTarget(folder, entry.name);
    if (target && seen.insert(key(target->parent_path())).second)
      folders.push_back(target->parent_path());
  }
  return folders;
}

int CLoader::Start() {
  std::fprintf(out_, "CLoader::Start()\n");
  // The folder ends in its separator already; a second one would show in the
  // path the downloader is started by.
  std::string downloader = folder_;
  if (!EndsInSeparator(downloader))
    downloader += static_cast<char>(std::filesystem::path::preferred_separator);
  downloader += DownloaderFileName();
  if (!SomethingAt(PathFromUtf8(downloader))) return 0;
  std::fprintf(out_, "ShellExecute:%s\n", downloader.c_str());
  std::fflush(out_);
  if (Outcome started = StartDownloader(PathFromUtf8(downloader), PathFromUtf8(folder_));
      !started) {
    std::fprintf(out_, "ShellExecute failed: %s\n", started.message().c_str());
    return 0;
  }
  return 1;
}
