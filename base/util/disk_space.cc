#include "base/util/disk_space.h"

#include <cinttypes>

#include "base/core/utf8_path.h"
#include "base/log/log_file.h"

namespace fs = std::filesystem;

namespace {

bool HasRoom(const std::optional<DiskSpace>& space, std::uint64_t required) {
  return space && space->freeToCaller > required && space->freeFiles != 0;
}

}  // namespace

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
    if (HasRoom(space, required)) return drives[i].root;
  }
  const std::optional<DiskSpace> first = probe.space(drives[0].root);
  if (HasRoom(first, required)) return drives[0].root;
  return std::nullopt;
}

bool HasFreeSpace(std::uint64_t required, std::string_view path, const DiskProbe& probe) {
  if (path.size() < 2) return false;
  const fs::path target = PathFromUtf8(path);
  if (!target.is_absolute()) return false;
  const std::optional<DiskSpace> space = probe.space(target);
  return HasRoom(space, required);
}
