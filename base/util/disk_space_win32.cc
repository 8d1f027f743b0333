#include <windows.h>

#include <cwctype>
#include <string>

#include "base/util/disk_space.h"

namespace fs = std::filesystem;

namespace {

DriveKind KindOf(const std::wstring& root) {
  switch (::GetDriveTypeW(root.c_str())) {
    case DRIVE_FIXED:
      return DriveKind::kFixed;
    case DRIVE_REMOVABLE:
      return DriveKind::kRemovable;
    case DRIVE_CDROM:
      return DriveKind::kOptical;
    case DRIVE_REMOTE:
      return DriveKind::kNetwork;
    default:  // RAM disks, unknown types, roots that went away
      return DriveKind::kVirtual;
  }
}

}  // namespace

std::vector<DriveRoot> SystemDrives() {
  // The list is a run of "X:\" strings, each ended by a NUL, and one more NUL.
  std::wstring list(::GetLogicalDriveStringsW(0, nullptr), L'\0');
  const DWORD length = ::GetLogicalDriveStringsW(static_cast<DWORD>(list.size()), list.data());
  std::vector<DriveRoot> drives;
  if (length == 0 || length >= list.size()) return drives;
  list.resize(length);
  for (std::size_t start = 0; start < list.size();) {
    const std::size_t end = list.find(L'\0', start);
    const std::wstring root = list.substr(start, end - start);
    start = end == std::wstring::npos ? list.size() : end + 1;
    // A drive is named by its letter and colon: the default folder is built
    // on that ("D:" and "\GameDownload").
    if (root.size() < 2) continue;
    drives.push_back({fs::path(root.substr(0, 2)), KindOf(root)});
  }
  return drives;
}

std::optional<DiskSpace> SystemDiskSpace(const fs::path& path) {
  // The drive named by the path's first two characters, asked at its root.
  const std::wstring& text = path.native();
  if (text.size() < 2 || text[1] != L':' || !std::iswalpha(text[0])) return std::nullopt;
  const std::wstring root = text.substr(0, 2) + L"\\";
  ULARGE_INTEGER freeToCaller{};
  ULARGE_INTEGER total{};
  ULARGE_INTEGER totalFree{};
  if (!::GetDiskFreeSpaceExW(root.c_str(), &freeToCaller, &total, &totalFree)) return std::nullopt;
  return DiskSpace{freeToCaller.QuadPart, total.QuadPart, totalFree.QuadPart};
}

DiskProbe SystemDiskProbe() {
  return DiskProbe{SystemDrives, SystemDiskSpace, nullptr};
}
