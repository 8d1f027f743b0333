#include <sys/statvfs.h>

#include <cerrno>

#include "engine/disk_space.h"

std::int64_t FreeBytes(const std::filesystem::path& path) {
  struct statvfs info {};
  if (::statvfs(path.c_str(), &info) != 0) return -1;
  return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
}

bool IsOutOfSpace(const lt::error_code& error) {
  const auto& category = error.category();
  if (category != boost::system::generic_category() && category != boost::system::system_category())
    return false;
  return error.value() == ENOSPC || error.value() == EDQUOT;
}
