// Permission checks that mean what they say even when the suite runs as root.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <system_error>

namespace testing_support {

// Runs check with an ordinary user's rights, so permission bits mean what they
// say even when the suite runs as root: as root it forks, drops to nobody in the
// child and returns the child's answer. Folders the check touches must be
// reachable by that user (see OpenForOthers).
inline bool RunUnprivileged(const std::function<bool()>& check) {
  if (::geteuid() != 0) return check();
  pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Lets other users enter the folder (and its parents up to the temp folder).
inline void OpenForOthers(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::permissions(
      folder, std::filesystem::perms::others_exec | std::filesystem::perms::others_read,
      std::filesystem::perm_options::add, ec);
}

}  // namespace testing_support
