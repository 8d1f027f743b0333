#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "loader/unpack/unpack_leftovers.h"

namespace {

// Hidden, and no entry of a package: the runs' meeting point.
constexpr char kRunLockName[] = ".thistle.lock";

}  // namespace

std::unique_ptr<UnpackRun> UnpackRun::Begin(const std::filesystem::path& folder,
                                            const std::vector<std::filesystem::path>& places,
                                            std::FILE* out) {
  const std::string lock = (folder / kRunLockName).string();
  const int handle = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // Without a lock file (a full disk, a read-only folder) nobody can be told
  // apart; leftovers then wait for a start that can.
  if (handle < 0) return std::unique_ptr<UnpackRun>(new UnpackRun(kNoNativeHandle, false));
  bool alone = ::flock(handle, LOCK_EX | LOCK_NB) == 0;
  if (alone) {
    for (const auto& place : places) RemoveUnpackLeftovers(place, out);
  }
  // From now on a share: later runs see this one alive. (Turning the lock
  // into a share lets a waiting run in between; it clears nothing of ours,
  // since this run has written nothing yet.)
  while (::flock(handle, LOCK_SH) != 0 && errno == EINTR) {
  }
  return std::unique_ptr<UnpackRun>(new UnpackRun(handle, alone));
}

UnpackRun::~UnpackRun() {
  if (handle_ != kNoNativeHandle) ::close(static_cast<int>(handle_));
}
