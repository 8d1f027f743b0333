// Free room as GetDiskFreeSpaceExW gives it to this user (quotas included);
// a full disk as Windows' own error codes or the C library's ENOSPC say it.
#include <windows.h>

#include <cerrno>

#include "base/core/long_path_win32.h"
#include "base/core/win32_error.h"
#include "engine/disk_space.h"

RoomLeft FreeRoom(const std::filesystem::path& path) {
  // The call wants a folder, and a long-path folder with its backslash.
  std::error_code ec;
  std::filesystem::path folder = path;
  if (!std::filesystem::is_directory(folder, ec)) folder = folder.parent_path();
  std::wstring name = LongWin32Path(folder);
  if (name.empty()) return {};
  if (name.back() != L'\\') name.push_back(L'\\');
  ULARGE_INTEGER available{};
  if (!::GetDiskFreeSpaceExW(name.c_str(), &available, nullptr, nullptr)) return {};
  // NTFS and its kin make file records as they need them: no table of files
  // to run out of (files stays -1).
  RoomLeft room;
  room.bytes = static_cast<std::int64_t>(available.QuadPart);
  return room;
}

WriteFailure ClassifyFailure(const lt::error_code& error) {
  const auto& category = error.category();
  // The library's own file calls fail with Win32 codes; those through the C
  // library with errno values.
  if (category == boost::system::system_category()) {
    switch (error.value()) {
      case ERROR_DISK_FULL:
      case ERROR_HANDLE_DISK_FULL:
        return WriteFailure::kNoSpace;
      case kErrorDiskQuotaExceeded:
        return WriteFailure::kOverQuota;
      default:
        return WriteFailure::kOther;
    }
  }
  if (category == boost::system::generic_category() && error.value() == ENOSPC)
    return WriteFailure::kNoSpace;
  return WriteFailure::kOther;
}
