#include "ui/folder/folder_rules.h"

#include <unistd.h>

#include <cmath>
#include <system_error>

#include "base/core/text.h"
#include "base/system/ini_file.h"
#include "ui/texts/bramble_texts.h"

namespace folder {

std::uint64_t RequiredSpace(std::int64_t totalSize) {
  if (totalSize <= 0) return 0;
  return static_cast<std::uint64_t>(std::ceil(static_cast<double>(totalSize) * 1.2));
}

std::wstring DefaultFolderOn(std::wstring_view drive) {
  std::wstring folder(drive);
  while (!folder.empty() && folder.back() == L'/') folder.pop_back();
  folder += L'/';
  folder += texts::kDefaultFolderName;
  return folder;
}

std::filesystem::path ToPath(std::wstring_view folder) {
  return std::filesystem::path(WideToUtf8(folder));
}

std::wstring ToText(const std::filesystem::path& path) {
  return Utf8ToWide(path.string());
}

bool IsWritableFolder(std::wstring_view folder) {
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

bool FitsSettingsFile(std::wstring_view folder) {
  return ProfileValueReadsBack(WideToUtf8(folder));
}

std::optional<std::filesystem::path> OldDownloadFolder(std::wstring_view savedFolder,
                                                       std::wstring_view torrentName) {
  const std::filesystem::path saved = ToPath(savedFolder);
  if (!saved.is_absolute()) return std::nullopt;
  if (torrentName.empty() || torrentName == L"." || torrentName == L"..") return std::nullopt;
  if (torrentName.find_first_of(std::wstring_view(L"/\0", 2)) != std::wstring_view::npos) {
    return std::nullopt;
  }
  return saved / ToPath(torrentName);
}

}  // namespace folder
