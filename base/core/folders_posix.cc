#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "base/core/folders.h"
#include "base/core/folders_platform.h"

std::string ExecutablePath() {
  std::vector<char> buffer(4096);
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return std::string();
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

void MakeFolderIfMissing(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) ::mkdir(path.c_str(), 0755);
}

bool CanWriteTo(const std::filesystem::path& folder) {
  return ::access(folder.c_str(), W_OK) == 0;
}
