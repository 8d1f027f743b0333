#include "loader/unpack/entry_path.h"

#include <cerrno>

#include "base/archive/unpack_file.h"
#include "base/core/utf8_path.h"

namespace {

// What is at path itself, a link not followed; not_found also when it cannot be read.
std::filesystem::file_type TypeAt(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
  return ec ? std::filesystem::file_type::not_found : status.type();
}

}  // namespace

std::optional<std::filesystem::path> EntryRelativePath(std::string_view storedName) {
  std::filesystem::path relative;
  std::size_t start = 0;
  while (start <= storedName.size()) {
    std::size_t end = storedName.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = storedName.size();
    std::string_view part = storedName.substr(start, end - start);
    if (part == "..") return std::nullopt;
    if (part.empty() || part == ".") {
      start = end + 1;
      continue;
    }
    // A drive ("D:", "D:name") would put the rest on another drive's current
    // folder; only Windows paths have one.
    const std::filesystem::path piece = PathFromUtf8(part);
    if (piece.has_root_name()) return std::nullopt;
    relative /= piece;
    start = end + 1;
  }
  if (relative.empty()) return std::nullopt;
  return relative;
}

bool ParentsStayInside(const std::filesystem::path& folder, const std::filesystem::path& relative) {
  std::filesystem::path walk = folder;
  for (const auto& part : relative.parent_path()) {
    walk /= part;
    const std::filesystem::file_type type = TypeAt(walk);
    if (type == std::filesystem::file_type::not_found) return true;
    if (type == std::filesystem::file_type::symlink) return false;
  }
  return true;
}

int MakeFoldersInside(const std::filesystem::path& folder, const std::filesystem::path& relative) {
  std::filesystem::path walk = folder;
  for (const auto& part : relative) {
    walk /= part;
    const std::filesystem::file_type type = TypeAt(walk);
    if (type == std::filesystem::file_type::directory) continue;
    if (type != std::filesystem::file_type::not_found)
      return type == std::filesystem::file_type::symlink ? ELOOP : ENOTDIR;
    // Lost to a concurrent maker, the folder is there all the same.
    if (Outcome made = MakeUnpackedFolder(walk, 0755); !made && made.system_error() != EEXIST)
      return made.system_error();
  }
  return 0;
}
