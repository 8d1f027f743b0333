// Running a program as a player's desktop would: only the libraries of the
// GTK 3 + WebKitGTK 4.1 dependency closure (tools/runtime/desktop-closure.txt)
// are left visible, every other library file of this machine is hidden in a
// private mount namespace (desktop_only.py beside this file; needs root).
#pragma once

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct DesktopOnlyRun {
  int exitCode = -1;
  std::string output;  // standard output
  std::string errors;  // standard error
};

struct DesktopOnlyOptions {
  // Allowed packages to hide as well: a desktop that lacks them.
  std::vector<std::string> hiddenPackages;
  // NAME=value settings on top of the test's own environment.
  std::vector<std::string> environment;
};

inline std::vector<std::string> DesktopOnlyCommand(const std::vector<std::string>& command,
                                                   const DesktopOnlyOptions& options = {}) {
  std::vector<std::string> full = {BRAMBLE_TEST_SUPPORT_DIR "/runtime/desktop_only.py",
                                   BRAMBLE_SOURCE_DIR "/tools/runtime/desktop-closure.txt"};
  for (const std::string& package : options.hiddenPackages) {
    full.push_back("--hide-package");
    full.push_back(package);
  }
  full.push_back("--");
  full.insert(full.end(), command.begin(), command.end());
  return full;
}

namespace detail {
inline std::string ReadAll(int fd) {
  std::string all;
  ::lseek(fd, 0, SEEK_SET);
  char piece[4096];
  ssize_t got;
  while ((got = ::read(fd, piece, sizeof piece)) > 0) all.append(piece, static_cast<size_t>(got));
  return all;
}
}  // namespace detail

// Runs command to its end. Its output goes to memory files, not pipes, so a
// program it leaves running (with the outputs still open) cannot hold the test.
inline DesktopOnlyRun RunDesktopOnly(const std::vector<std::string>& command,
                                     const DesktopOnlyOptions& options = {}) {
  DesktopOnlyRun run;
  const std::vector<std::string> full = DesktopOnlyCommand(command, options);
  const int out = ::memfd_create("desktop-only-out", MFD_CLOEXEC);
  const int err = ::memfd_create("desktop-only-err", MFD_CLOEXEC);
  if (out < 0 || err < 0) return run;
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (const std::string& setting : options.environment) {
      const auto eq = setting.find('=');
      ::setenv(setting.substr(0, eq).c_str(), setting.substr(eq + 1).c_str(), 1);
    }
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& word : full) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  if (pid > 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  run.output = detail::ReadAll(out);
  run.errors = detail::ReadAll(err);
  ::close(out);
  ::close(err);
  return run;
}

}  // namespace testing_support
