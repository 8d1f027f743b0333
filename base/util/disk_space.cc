#include "base/util/disk_space.h"

#include <cwchar>

#include "base/core/text.h"
#include "base/log/log_file.h"

namespace fs = std::filesystem;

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
