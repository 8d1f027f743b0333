#include "base/core/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/core/text.h"

namespace {

std::string ExecutablePath() {
  std::vector<char> buffer(4096);
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return std::string();
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace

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
      struct stat st;
      if (::stat(built.c_str(), &st) != 0) ::mkdir(built.c_str(), 0755);
    }
    start = end + 1;
  }
  return true;
}
