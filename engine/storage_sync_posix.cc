// fdatasync for a file's data, fsync for a folder (its entries are its data).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "engine/storage_sync.h"

namespace {

bool SyncPath(const std::filesystem::path& path, bool folder) {
  int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return false;
  int result;
  do {
    result = folder ? ::fsync(fd) : ::fdatasync(fd);
  } while (result != 0 && errno == EINTR);
  ::close(fd);
  return result == 0;
}

}  // namespace

bool SyncFileData(const std::filesystem::path& file) {
  return SyncPath(file, false);
}

bool SyncFolderEntries(const std::filesystem::path& folder) {
  return SyncPath(folder, true);
}
