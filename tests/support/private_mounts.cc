#include "tests/support/private_mounts.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace testing_support {

namespace {
bool available = false;
}

bool EnterPrivateMountNamespace() {
  if (::unshare(CLONE_NEWNS) != 0) return false;
  // Mounts made here must not propagate back to the machine's namespace.
  if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  available = true;
  return true;
}

bool PrivateMountsAvailable() {
  return available;
}

TmpfsMount::TmpfsMount(const std::filesystem::path& at, std::uint64_t bytes,
                       const std::string& moreOptions)
    : at_(at) {
  if (!available) {
    error_ = "no private mount namespace (the test must run as root)";
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(at, ec);
  std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (!moreOptions.empty()) options += "," + moreOptions;
  if (::mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    error_ = std::string("mount tmpfs: ") + std::strerror(errno);
    return;
  }
  mounted_ = true;
}

TmpfsMount::~TmpfsMount() {
  if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
}

}  // namespace testing_support
