#include "base/core/folders.h"

#include <string>
#include <system_error>

#include "base/core/folders_platform.h"
#include "base/core/utf8_path.h"

std::filesystem::path GetModuleFolder() {
  std::string path = ExecutablePath();
  if (path.empty()) return {};
  return PathFromUtf8(path).parent_path();
}

bool CreateFolderPath(std::string_view path) {
  std::string built;
  if (!path.empty() && (path.front() == '/' || path.front() == '\\')) built = "/";
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) {
      built.append(path.substr(start, end - start));
      built += '/';
      MakeFolderIfMissing(built);
    }
    start = end + 1;
  }
  std::error_code error;
  return !built.empty() && std::filesystem::is_directory(PathFromUtf8(built), error);
}
