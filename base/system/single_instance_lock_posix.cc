#include "base/system/single_instance_lock_posix.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/system/single_instance_socket_posix.h"

namespace single_instance {

namespace {

constexpr char kLockName[] = "bramble.lock";

enum class Locked { kYes, kByAnother, kNo };

Locked LockExclusively(int fd) {
  if (fd < 0) return Locked::kNo;
  int taken;
  do {
    taken = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (taken != 0 && errno == EINTR);
  if (taken == 0) return Locked::kYes;
  return errno == EWOULDBLOCK ? Locked::kByAnother : Locked::kNo;
}

// The lock file, or -1 when what lies at its name is not a plain file of ours
// (never followed through a link).
int OpenLockFile(const std::filesystem::path& folder, int folderFd) {
  const int fd =
      folderFd >= 0
          ? ::openat(folderFd, kLockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)
          : ::open((folder / kLockName).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  struct stat file {};
  if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

FolderLock FolderLock::Take(const std::filesystem::path& folder) {
  int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const Locked onFolder = LockExclusively(folderFd);
  if (onFolder == Locked::kByAnother) {
    ::close(folderFd);
    return FolderLock(State::kHeldElsewhere, -1, -1);
  }
  int file = OpenLockFile(folder, folderFd);
  const Locked onFile = LockExclusively(file);
  if (onFile == Locked::kByAnother) {
    CloseIfOpen(file);
    CloseIfOpen(folderFd);
    return FolderLock(State::kHeldElsewhere, -1, -1);
  }
  if (onFile == Locked::kNo) {
    CloseIfOpen(file);
    file = -1;
  }
  if (onFolder != Locked::kYes) {
    CloseIfOpen(folderFd);
    folderFd = -1;
  }
  const State state = folderFd >= 0 || file >= 0 ? State::kHeld : State::kUnavailable;
  return FolderLock(state, folderFd, file);
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : state_(other.state_), folder_(other.folder_), file_(other.file_) {
  other.folder_ = -1;
  other.file_ = -1;
}

FolderLock::~FolderLock() {
  // Closing the descriptors releases the locks.
  CloseIfOpen(file_);
  CloseIfOpen(folder_);
}

}  // namespace single_instance
