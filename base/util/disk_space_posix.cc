#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "base/util/disk_space.h"
#include "base/util/mount_table_posix.h"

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
  DiskSpace space{static_cast<std::uint64_t>(info.f_bavail) * unit,
                  static_cast<std::uint64_t>(info.f_blocks) * unit,
                  static_cast<std::uint64_t>(info.f_bfree) * unit};
  // File systems that make inodes as needed show a table of none.
  if (info.f_files != 0) space.freeFiles = static_cast<std::int64_t>(info.f_favail);
  return space;
}

DiskProbe SystemDiskProbe() {
  return DiskProbe{SystemDrives, SystemDiskSpace, nullptr};
}
