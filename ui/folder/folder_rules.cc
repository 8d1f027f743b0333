/*
 * Window-free helpers for the download folder: the room needed, the default folder text, where the
 * folder dialog opens, whether a folder could take the download, and which old folder a move may
 * delete. Paths are normalized lexically and walked up to their nearest existing ancestor.
 * File-system errors go into an error_code and read as "not there".
 */
#include "ui/folder/folder_rules.h"

#include <cmath>
#include <system_error>

#include "base/core/utf8_path.h"
#include "base/system/ini_file.h"
#include "ui/folder/folder_access.h"
#include "ui/texts/bramble_texts.h"

namespace folder {

std::uint64_t RequiredSpace(std::int64_t totalSize) {
  if (totalSize <= 0) return 0;
  // Worked: 1000 bytes gives 1200, and 1001 gives ceil(1201.2) = 1202.
  return static_cast<std::uint64_t>(std::ceil(static_cast<double>(totalSize) * 1.2));
}

namespace {
// Folders are shown as the system writes them: D:\GameDownload on Windows.
constexpr char kSeparator = static_cast<char>(std::filesystem::path::preferred_separator);
}  // namespace

std::string DefaultFolderOn(std::string_view drive) {
  std::string folder(drive);
  // Trailing slashes are stripped, so "/mnt/" and "/mnt" both give a single separator before the
  // default name.
  while (!folder.empty() && (folder.back() == '/' || folder.back() == kSeparator))
    folder.pop_back();
  folder += kSeparator;
  folder += texts::kDefaultFolderName;
  return folder;
}

std::filesystem::path ToPath(std::string_view folder) {
  return PathFromUtf8(folder);
}

std::string ToText(const std::filesystem::path& path) {
  return PathToUtf8(path);
}

std::filesystem::path DialogStartFolder(std::string_view start,
                                        const std::optional<std::filesystem::path>& desktop,
                                        const std::filesystem::path& home) {
  std::error_code ec;
  std::filesystem::path path = ToPath(start);
  if (path.is_absolute()) {
    // Walks up from the normalized start, from "/a/b/c" to "/a/b" to "/a", and stops once only the
    // root is left, so the root itself is never returned here.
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
  // A folder not yet created is judged by its nearest existing ancestor, which is where the
  // download would create it.
  while (!std::filesystem::exists(path, ec)) {
    if (!path.has_relative_path()) return false;
    path = path.parent_path();
  }
  if (!std::filesystem::is_directory(path, ec)) return false;
  return MayCreateIn(path);
}

bool FitsSettingsFile(std::string_view folder) {
  return ProfileValueReadsBack(folder);
}

std::optional<std::filesystem::path> OldDownloadFolder(std::string_view savedFolder,
                                                       std::string_view torrentName) {
  const std::filesystem::path saved = ToPath(savedFolder);
  if (!saved.is_absolute()) return std::nullopt;
  if (torrentName.empty() || torrentName == "." || torrentName == "..") return std::nullopt;
  if (torrentName.find('\0') != std::string_view::npos) return std::nullopt;
  // One plain name: no separator of the system (both slashes on Windows), no
  // drive or root of its own.
  const std::filesystem::path name = ToPath(torrentName);
  // Worked: "a/b" has a parent path, so it gives no answer; "Game" gives saved / "Game".
  if (name.has_root_path() || name.filename() != name || name.has_parent_path()) {
    return std::nullopt;
  }
  return saved / name;
}

}  // namespace folder
