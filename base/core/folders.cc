#include "base/core/folders.h"

#include <string>

#include "base/core/folders_platform.h"
#include "base/core/text.h"

bool GetModuleFolder(wchar_t* out, std::size_t capacity) {
  if (!out) return false;
  std::wstring path = Utf8ToWide(ExecutablePath());
  if (path.empty()) return false;
  // Down to the second character, so "/bramble" keeps its root.
  for (std::size_t i = path.size() - 1; i >= 1; --i) {
    if (path[i] == L'/' || path[i] == L'\\') {
      path.resize(i);
      break;
    }
  }
  if (path.size() + 1 > capacity) return false;
  path.copy(out, path.size());
  out[path.size()] = L'\0';
  return true;
}

std::filesystem::path ModuleFolder() {
  std::string path = ExecutablePath();
  if (path.empty()) return {};
  return std::filesystem::path(path).parent_path();
}

bool CreateFolderPath(std::wstring_view path) {
  if (path.size() >= kMaxPath) return false;
  std::string built;
  if (!path.empty() && (path.front() == L'/' || path.front() == L'\\')) built = "/";
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of(L"/\\", start);
    if (end == std::wstring_view::npos) end = path.size();
    if (end > start) {
      built += WideToUtf8(path.substr(start, end - start));
      built += '/';
      MakeFolderIfMissing(built);
    }
    start = end + 1;
  }
  return true;
}
