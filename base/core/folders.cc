#include "base/core/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/core/utf8_path.h"

namespace {

std::string ExecutablePath() {
  std::vector<char> buffer(4096);
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return std::string();
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace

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
      struct stat st;
      if (::stat(built.c_str(), &st) != 0) ::mkdir(built.c_str(), 0755);
    }
    start = end + 1;
  }
  struct stat st;
  return !built.empty() && ::stat(built.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
