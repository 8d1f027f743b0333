#include "loader/unpack/entry_path.h"

#include <sys/stat.h>

#include <cerrno>

std::optional<std::filesystem::path> EntryRelativePath(std::string_view storedName) {
  std::filesystem::path relative;
  std::size_t start = 0;
  while (start <= storedName.size()) {
    std::size_t end = storedName.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = storedName.size();
    std::string_view part = storedName.substr(start, end - start);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") relative /= std::string(part);
    start = end + 1;
  }
  if (relative.empty()) return std::nullopt;
  return relative;
}

bool ParentsStayInside(const std::filesystem::path& folder, const std::filesystem::path& relative) {
  std::filesystem::path walk = folder;
  for (const auto& part : relative.parent_path()) {
    walk /= part;
    struct stat info {};
    if (::lstat(walk.c_str(), &info) != 0) return true;
    if (S_ISLNK(info.st_mode)) return false;
  }
  return true;
}

int MakeFoldersInside(const std::filesystem::path& folder, const std::filesystem::path& relative) {
  std::filesystem::path walk = folder;
  for (const auto& part : relative) {
    walk /= part;
    struct stat info {};
    if (::lstat(walk.c_str(), &info) == 0) {
      if (S_ISDIR(info.st_mode)) continue;
      return S_ISLNK(info.st_mode) ? ELOOP : ENOTDIR;
    }
    if (::mkdir(walk.c_str(), 0755) != 0 && errno != EEXIST) return errno;
  }
  return 0;
}
