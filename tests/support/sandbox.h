// A fresh temporary folder per test, removed afterwards, and waiting on a
// condition with a deadline instead of fixed sleeps.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <thread>

namespace testing_support {

inline std::filesystem::path MakeTempFolder(const std::string& tag = "t") {
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("bramble-" + tag + "-XXXXXX")).string();
  char* made = ::mkdtemp(pattern.data());
  if (!made) throw std::runtime_error("mkdtemp failed for " + pattern);
  return std::filesystem::path(made);
}

// Restores write bits so that read-only leftovers of a test can be removed.
inline void RemoveTree(const std::filesystem::path& root) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(root, ec))) return;
  for (auto it = std::filesystem::recursive_directory_iterator(
           root, std::filesystem::directory_options::skip_permission_denied, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_symlink(ec)) continue;
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::permissions(root, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(root, ec);
}

class SandboxTest : public ::testing::Test {
 protected:
  void SetUp() override { sandbox_ = MakeTempFolder(); }
  void TearDown() override { RemoveTree(sandbox_); }
  const std::filesystem::path& Sandbox() const { return sandbox_; }

 private:
  std::filesystem::path sandbox_;
};

// Polls predicate until it holds or the deadline passes; returns its last value.
inline bool WaitFor(const std::function<bool()>& predicate, std::chrono::milliseconds deadline,
                    std::chrono::milliseconds step = std::chrono::milliseconds(50)) {
  auto end = std::chrono::steady_clock::now() + deadline;
  while (true) {
    if (predicate()) return true;
    if (std::chrono::steady_clock::now() >= end) return predicate();
    std::this_thread::sleep_for(step);
  }
}

inline std::string ReadFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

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
