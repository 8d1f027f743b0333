#include "base/util/disk_space.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "base/core/text.h"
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
    const std::wstring name = Utf8ToWide(drives[i].root.string());
    log.WriteW(L"Disk:%s\tFree:%I64u,\tTotal:%I64u,\tTotalFree:%I64u\r\n", name.c_str(),
               static_cast<unsigned long long>(space->freeToCaller),
               static_cast<unsigned long long>(space->total),
               static_cast<unsigned long long>(space->totalFree));
    if (space->freeToCaller > required) return drives[i].root;
  }
  const std::optional<DiskSpace> first = probe.space(drives[0].root);
  if (first && first->freeToCaller > required) return drives[0].root;
  return std::nullopt;
}

bool FindDriveWithSpace(std::uint64_t required, wchar_t* out, std::size_t capacity,
                        const DiskProbe& probe) {
  const std::optional<fs::path> drive = FindDriveWithSpace(required, probe);
  if (!drive || !out) return false;
  const std::wstring name = Utf8ToWide(drive->string());
  if (name.size() + 1 > capacity) return false;
  std::wmemcpy(out, name.c_str(), name.size() + 1);
  return true;
}

bool HasFreeSpace(std::uint64_t required, const wchar_t* path, const DiskProbe& probe) {
  if (!path || std::wcslen(path) < 2) return false;
  const fs::path target(WideToUtf8(path));
  if (!target.is_absolute()) return false;
  const std::optional<DiskSpace> space = probe.space(target);
  return space && space->freeToCaller > required;
}
