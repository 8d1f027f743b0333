#include <sys/statvfs.h>

#include <cerrno>

#include "engine/disk_space.h"

RoomLeft FreeRoom(const std::filesystem::path& path) {
  struct statvfs info {};
  if (::statvfs(path.c_str(), &info) != 0) return {};
  RoomLeft room;
  room.bytes = static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
  // File systems that make inodes as needed (btrfs, some network ones) show
  // a table of none: that is no limit, not an exhausted one.
  if (info.f_files != 0) room.files = static_cast<std::int64_t>(info.f_favail);
  return room;
}

WriteFailure ClassifyFailure(const lt::error_code& error) {
  const auto& category = error.category();
  if (category != boost::system::generic_category() && category != boost::system::system_category())
    return WriteFailure::kOther;
  if (error.value() == EDQUOT) return WriteFailure::kOverQuota;
  if (error.value() == ENOSPC) return WriteFailure::kNoSpace;
  return WriteFailure::kOther;
}
