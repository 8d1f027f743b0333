#include "base/system/process_posix.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/system/process.h"

namespace {

// The grandchild reports a failed exec through a close-on-exec pipe; a clean exec
// closes the pipe with nothing written.
Outcome SpawnDetached(const std::string& file, bool searchPath,
                      const std::vector<std::string>& arguments,
                      const std::filesystem::path& workingFolder) {
  std::vector<std::string> argvStrings;
  argvStrings.push_back(file);
  argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(argvStrings.size() + 1);
  for (auto& s : argvStrings) argv.push_back(s.data());
  argv.push_back(nullptr);
  const std::string folder = workingFolder.string();

  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return Outcome::FromErrno("pipe", errno);
  pid_t child = ::fork();
  if (child < 0) {
    const int forkError = errno;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return Outcome::FromErrno("fork", forkError);
  }
  if (child == 0) {
    ::close(pipeFds[0]);
    ::setsid();
    pid_t grandchild = ::fork();
    if (grandchild != 0) ::_exit(grandchild < 0 ? 1 : 0);
    int err = 0;
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) err = errno;
    if (err == 0) {
      int devnull = ::open("/dev/null", O_RDWR);
      if (devnull >= 0) {
        ::dup2(devnull, 0);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
        if (devnull > 2) ::close(devnull);
      }
      // The error pipe is close-on-exec already and must stay open until then.
      CloseDescriptorsOnExec();
      if (searchPath)
        ::execvp(argv[0], argv.data());
      else
        ::execv(argv[0], argv.data());
      err = errno;
    }
    ssize_t ignored = ::write(pipeFds[1], &err, sizeof err);
    (void)ignored;
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int err = 0;
  ssize_t n;
  do {
    n = ::read(pipeFds[0], &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  ::close(pipeFds[0]);
  if (n == static_cast<ssize_t>(sizeof err)) return Outcome::FromErrno("cannot start " + file, err);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Outcome::Error("fork failed");
  return Outcome::Ok();
}

}  // namespace

void CloseDescriptorsOnExec(int first) {
  if (::close_range(static_cast<unsigned>(first), ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
  // Kernels before 5.11: one by one up to the descriptor limit.
  struct rlimit limit {};
  rlim_t last = 65536;
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    last = limit.rlim_cur;
  for (rlim_t fd = static_cast<rlim_t>(first); fd < last; ++fd) {
    int flags = ::fcntl(static_cast<int>(fd), F_GETFD);
    if (flags >= 0 && !(flags & FD_CLOEXEC))
      ::fcntl(static_cast<int>(fd), F_SETFD, flags | FD_CLOEXEC);
  }
}

Outcome StartDetached(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments,
                      const std::filesystem::path& workingFolder) {
  return SpawnDetached(program.string(), false, arguments, workingFolder);
}

Outcome OpenWithDefaultHandler(const std::string& target) {
  return SpawnDetached("xdg-open", true, {target}, std::filesystem::path());
}

bool IsExecutableFile(const std::filesystem::path& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}
