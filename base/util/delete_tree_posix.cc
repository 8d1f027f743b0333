#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/core/utf8_path.h"
#include "base/util/delete_tree.h"

namespace {

// Opens a folder for listing without following a link. A folder whose owner
// bits forbid listing or changing it (the "read-only" of this platform) is
// opened up first, as the download's own files must all go.
int OpenFolderAt(int parent, const char* name) {
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  int fd = openat(parent, name, kFlags);
  if (fd < 0 && errno == EACCES) {
    struct stat st {};
    if (fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
        fchmodat(parent, name, (st.st_mode & 07777) | S_IRWXU, AT_SYMLINK_NOFOLLOW) == 0) {
      fd = openat(parent, name, kFlags);
    }
  }
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) == 0 && (st.st_mode & S_IRWXU) != S_IRWXU) {
    fchmod(fd, (st.st_mode & 07777) | S_IRWXU);
  }
  return fd;
}

bool IsRealFolder(int parent, const char* name, unsigned char type) {
  if (type == DT_DIR) return true;
  if (type != DT_UNKNOWN) return false;
  struct stat st {};
  return fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

void Report(const char* format, auto... args) {
  std::printf(format, args...);
  std::fflush(stdout);
}

// Deletes the folder name inside parent (relative calls keep every path short,
// whatever the depth); shown is its full path for the diagnostics.
void DeleteTreeAt(int parent, const char* name, const std::string& shown) {
  const int fd = OpenFolderAt(parent, name);
  if (fd < 0) return;
  DIR* listing = fdopendir(fd);
  if (!listing) {
    close(fd);
    return;
  }

  // Take the names first: deleting while reading may skip entries.
  std::vector<std::pair<std::string, unsigned char>> entries;
  while (const dirent* entry = readdir(listing)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    entries.emplace_back(entry->d_name, entry->d_type);
  }
  for (const auto& [child, type] : entries) {
    if (IsRealFolder(fd, child.c_str(), type)) {
      // One name per folder deleted; the unlinks beside it cost far more.
      DeleteTreeAt(fd, child.c_str(),
                   shown + "/" + child);  // NOLINT(performance-inefficient-string-concatenation)
    } else {
      unlinkat(fd, child.c_str(), 0);  // a file that stays is reported by its folder
    }
  }

  if (closedir(listing) != 0) Report("FindClose:%d\n", errno);
  if (unlinkat(parent, name, AT_REMOVEDIR) != 0) {
    Report("RemoveDirectory(%s):%d\n", shown.c_str(), errno);
  }
}

}  // namespace

void DeleteFolderTree(const std::filesystem::path& folder) {
  // A trailing separator would make the last step follow a link.
  std::string path = PathToUtf8(folder);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty()) return;
  DeleteTreeAt(AT_FDCWD, path.c_str(), path);
}
