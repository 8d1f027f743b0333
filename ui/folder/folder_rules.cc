#include "ui/folder/folder_rules.h"

#include <unistd.h>

#include <cmath>
#include <system_error>

#include "base/system/ini_file.h"
#include "ui/texts/bramble_texts.h"

namespace folder {

std::uint64_t RequiredSpace(std::int64_t totalSize) {
  if (totalSize <= 0) return 0;
  return static_cast<std::uint64_t>(std::ceil(static_cast<double>(totalSize) * 1.2));
}

std::string DefaultFolderOn(std::string_view drive) {
  std::string folder(drive);
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  folder += '/';
  folder += texts::kDefaultFolderName;
  return folder;
}

std::filesystem::path ToPath(std::string_view folder) {
  return std::filesystem::path(folder);
}

std::string ToText(const std::filesystem::path& path) {
  return path.string();
}

std::filesystem::path DialogStartFolder(std::string_view start,
                                        const std::optional<std::filesystem::path>& desktop,
                                        const std::filesystem::path& home) {
  std::error_code ec;
  std::filesystem::path path = ToPath(start);
  if (path.is_absolute()) {
    for (path = path.lexically_normal(); path.has_relative_path(); path = path.parent_path()) {
      if (std::filesystem::is_directory(path, ec)) return path;
    }
  }
  if (desktop && std::filesystem::is_directory(*desktop, ec)) return *desktop;
  return home;
}

bool IsWritableFolder(std::string_view folder) {
  std::filesystem::path path = ToPath(folder);
  if (!path.is_absolute()) return false;
  path = path.lexically_normal();
  std::error_code ec;
  while (!std::filesystem::exists(path, ec)) {
    if (!path.has_relative_path()) return false;
    path = path.parent_path();
  }
  if (!std::filesystem::is_directory(path, ec)) return false;
  return ::access(path.c_str(), W_OK | X_OK) == 0;
}

bool FitsSettingsFile(std::string_view folder) {
  return ProfileValueReadsBack(folder);
}

std::optional<std::filesystem::path> OldDownloadFolder(std::string_view savedFolder,
                                                       std::string_view torrentName) {
  const std::filesystem::path saved = ToPath(savedFolder);
  if (!saved.is_absolute()) return std::nullopt;
  if (torrentName.empty() || torrentName == "." || torrentName == "..") return std::nullopt;
  if (torrentName.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
    return std::nullopt;
  }
  return saved / ToPath(torrentName);
}

}  // namespace folder
