#include "tests/e2e/bramble_run.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <thread>
#include <vector>

#include "loader/unpack/loader.h"
#include "tests/support/sandbox.h"
#include "tests/support/silent_resolver.h"

namespace e2e {

namespace fs = std::filesystem;

BrambleInstall::BrambleInstall(const fs::path& root, const fs::path& packageZip)
    : root_(root),
      home_(root / "home"),
      folder_(root / "data" / "kestrane" / "downloader" / "vrel") {
  fs::create_directories(home_ / "Desktop");
  fs::create_directories(folder_);
  const std::string bytes = testing_support::ReadFileBytes(packageZip);
  if (bytes.empty()) return;
  std::FILE* quiet = std::fopen("/dev/null", "w");
  CLoader loader(folder_.string() + "/",
                 std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                               bytes.size()),
                 quiet);
  (void)loader.Extract();  // Check judges the outcome
  ready_ = loader.Check();
  std::fclose(quiet);
}

BrambleInstall::~BrambleInstall() {
  if (pid_ > 0 && Running()) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

pid_t BrambleInstall::Spawn() const {
  const std::string program = (folder_ / "bramble").string();
  const std::string folder = folder_.string();
  const std::string home = home_.string();
  const std::string data = (root_ / "data").string();
  std::vector<testing_support::BindOver> binds;
  for (const auto& [source, target] : binds_) binds.push_back({source.c_str(), target.c_str()});
  // No message bus unless a test brings its own: the machine's buses (or one
  // started on demand for the display) stay out of the test.
  const std::string noBus = "unix:path=" + (root_ / "no-bus.sock").string();
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("NO_AT_BRIDGE", "1", 1);
    ::setenv("GSETTINGS_BACKEND", "memory", 1);
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", noBus.c_str(), 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", noBus.c_str(), 1);
    for (const auto& [name, value] : extraEnv_) ::setenv(name.c_str(), value.c_str(), 1);
    if (!binds.empty() &&
        !testing_support::BindOverInPrivateMountNamespace(binds.data(), binds.size()))
      ::_exit(125);
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

bool BrambleInstall::Start() {
  exitCode_.reset();
  pid_ = Spawn();
  return pid_ > 0;
}

std::optional<int> BrambleInstall::StartAnotherAndWait(std::chrono::milliseconds deadline) {
  pid_t other = Spawn();
  if (other <= 0) return std::nullopt;
  std::optional<int> code;
  testing_support::WaitFor(
      [&] {
        int status = 0;
        if (::waitpid(other, &status, WNOHANG) != other) return false;
        code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
      },
      deadline, std::chrono::milliseconds(100));
  if (!code) {
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
  }
  return code;
}

bool BrambleInstall::Running() {
  if (pid_ <= 0 || exitCode_) return false;
  int status = 0;
  pid_t done = ::waitpid(pid_, &status, WNOHANG);
  if (done == 0) return true;
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

std::optional<int> BrambleInstall::WaitForExit(std::chrono::milliseconds deadline) {
  testing_support::WaitFor([&] { return !Running(); }, deadline, std::chrono::milliseconds(100));
  return exitCode_;
}

void BrambleInstall::Signal(int signal) {
  if (pid_ > 0 && Running()) ::kill(pid_, signal);
}

std::string BrambleInstall::Log() const {
  std::string all;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder_ / "logs", ec)) {
    all += testing_support::ReadFileBytes(entry.path());
  }
  return all;
}

}  // namespace e2e
