// A small file system for tests of what happens when the disk fills up: a
// tmpfs of a given size mounted on a folder in a private mount namespace, so
// nothing outside the test sees it and it goes away with the test's child.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace testing_support {

// Whether this process may make a mount namespace (the suite runs as root).
inline bool CanMountSmallDisk() {
  return ::geteuid() == 0;
}

// Runs check in a forked child whose folder is a fresh tmpfs of bytes bytes;
// returns the child's answer. Everything check leaves in folder is gone after.
// moreOptions are added to the mount's ("nr_inodes=16": a table of 16 files).
inline bool RunOnSmallDisk(const std::filesystem::path& folder, std::uint64_t bytes,
                           const std::function<bool()>& check,
                           const std::string& moreOptions = "") {
  std::filesystem::create_directories(folder);
  std::fflush(nullptr);
  pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    std::string options = "size=" + std::to_string(bytes);
    if (!moreOptions.empty()) options += "," + moreOptions;
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      std::perror("small disk");
      ::_exit(2);
    }
    const bool passed = check();
    std::fflush(nullptr);
    ::_exit(passed ? 0 : 1);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testing_support
