#include "base/util/disk_space.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "base/core/utf8_path.h"
#include "base/log/log_file.h"

namespace fs = std::filesystem;

namespace {

std::string ReadWholeFile(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::vector<DriveRoot> SystemDrives() {
  std::vector<DriveRoot> drives;
  const char* home = std::getenv("HOME");
  struct stat homeStat {};
  if (!home || !*home || stat(home, &homeStat) != 0) return drives;
  drives.push_back({fs::path(home), DriveKind::kFixed});

  // One entry per file system: bind mounts and the home file system itself
  // show up again under other mount points.
  std::set<std::pair<unsigned, unsigned>> seen = {{major(homeStat.st_dev), minor(homeStat.st_dev)}};
  for (const MountEntry& entry : ParseMountInfo(ReadWholeFile("/proc/self/mountinfo"))) {
    if (!seen.insert({entry.major, entry.minor}).second) continue;
    DriveKind kind = ClassifyMount(entry);
    // A disk the user cannot write to cannot take a download folder either.
    if (kind == DriveKind::kFixed && access(entry.mountPoint.c_str(), W_OK) != 0) {
      kind = DriveKind::kReadOnly;
    }
    drives.push_back({fs::path(entry.mountPoint), kind});
  }
  return drives;
}

std::optional<DiskSpace> SystemDiskSpace(const fs::path& path) {
  if (!path.is_absolute()) return std::nullopt;
  // The download folder usually does not exist yet; its drive is that of the
  // nearest folder that does.
  fs::path probe = path.lexically_normal();
  std::error_code ec;
  while (!fs::is_directory(probe, ec) && probe.has_relative_path()) probe = probe.parent_path();
  struct statvfs info {};
  if (statvfs(probe.c_str(), &info) != 0) return std::nullopt;
  const std::uint64_t unit = info.f_frsize ? info.f_frsize : info.f_bsize;
  return DiskSpace{static_cast<std::uint64_t>(info.f_bavail) * unit,
                   static_cast<std::uint64_t>(info.f_blocks) * unit,
                   static_cast<std::uint64_t>(info.f_bfree) * unit};
}

DiskProbe SystemDiskProbe() {
  return DiskProbe{SystemDrives, SystemDiskSpace, nullptr};
}

std::optional<fs::path> FindDriveWithSpace(std::uint64_t required, const DiskProbe& probe) {
  const std::vector<DriveRoot> drives = probe.drives();
  if (drives.empty()) return std::nullopt;
  CLogFile& log = probe.log ? *probe.log : CLogFile::Instance();

  // Other fixed drives first: the first one holds the system and the home folders.
  for (std::size_t i = 1; i < drives.size(); ++i) {
    if (drives[i].kind != DriveKind::kFixed) continue;
    const std::optional<DiskSpace> space = probe.space(drives[i].root);
    if (!space) continue;
    log.Write("Disk:%s\tFree:%" PRIu64 ",\tTotal:%" PRIu64 ",\tTotalFree:%" PRIu64 "\r\n",
              PathToUtf8(drives[i].root).c_str(), space->freeToCaller, space->total,
              space->totalFree);
    if (space->freeToCaller > required) return drives[i].root;
  }
  const std::optional<DiskSpace> first = probe.space(drives[0].root);
  if (first && first->freeToCaller > required) return drives[0].root;
  return std::nullopt;
}

bool HasFreeSpace(std::uint64_t required, std::string_view path, const DiskProbe& probe) {
  if (path.size() < 2) return false;
  const fs::path target = PathFromUtf8(path);
  if (!target.is_absolute()) return false;
  const std::optional<DiskSpace> space = probe.space(target);
  return space && space->freeToCaller > required;
}
