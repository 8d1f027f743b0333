#include "loader/unpack/loader.h"

#include <cerrno>
#include <cinttypes>
#include <optional>

#include "base/archive/package_archive.h"
#include "base/archive/unpack_file.h"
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
  failedEntries_ = 0;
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
    if (result != 0) ++failedEntries_;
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
  for (const ArchiveEntry& entry : archive->Entries()) {
    if (entry.IsFolder()) continue;
    // Names that Extract refused were never meant to be there.
    auto target = SafeTarget(folder, entry.name);
    if (!target) continue;
    std::fprintf(out_, "CheckFile(%s)=%d\n", PathToUtf8(*target).c_str(), errno);
    if (!SomethingAt(*target)) return false;
  }
  // Present is not enough: an entry that was not written whole left an older
  // copy, or another program's file, in its place.
  return failedEntries_ == 0;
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
