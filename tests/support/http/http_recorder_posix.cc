// The recorder as a child process of the test program.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <sstream>

#include "tests/support/http/http_recorder.h"
#include "tests/support/sandbox.h"

extern char** environ;

namespace testing_support {

bool HttpRecorder::Start() {
  if (IsUp()) return true;
  const std::filesystem::path portFile = folder_ / "port";
  std::filesystem::remove(portFile);

  // -I -S: the standard library only, without site packages to import.
  std::vector<std::string> args = {"python3",     "-I",
                                   "-S",          script_.string(),
                                   "--host",      "127.0.0.1",
                                   "--port",      std::to_string(port_),
                                   "--record",    (folder_ / "requests.jsonl").string(),
                                   "--control",   (folder_ / "control.json").string(),
                                   "--port-file", portFile.string()};
  args.push_back("--parent-pid");
  args.push_back(std::to_string(getpid()));
  if (options_.print_requests) args.push_back("--print");
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  pid_t pid = -1;
  if (posix_spawnp(&pid, "python3", nullptr, nullptr, argv.data(), environ) != 0) {
    std::cerr << "HttpRecorder: cannot start python3\n";
    return false;
  }
  pid_ = pid;

  const bool ready = WaitFor(
      [&] {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
          pid_ = -1;
          return true;  // ended early: stop waiting
        }
        return std::filesystem::exists(portFile);
      },
      std::chrono::seconds(20), std::chrono::milliseconds(10));
  if (!ready || pid_ <= 0) {
    std::cerr << "HttpRecorder: server did not come up on port " << port_ << "\n";
    Stop();
    return false;
  }
  std::istringstream(ReadFileBytes(portFile)) >> port_;
  return true;
}

void HttpRecorder::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  const bool ended = WaitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; },
                             std::chrono::seconds(5), std::chrono::milliseconds(10));
  if (!ended) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  pid_ = -1;
}

}  // namespace testing_support
