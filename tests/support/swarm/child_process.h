// A program started by a fixture, with its output in a log file, stopped by
// its own process id when the owner goes away.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "base/core/outcome.h"

namespace swarm {

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess() { Stop(); }
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts argv[0] (searched on PATH) with stdout and stderr appended to log.
  Outcome Start(const std::vector<std::string>& argv, const std::filesystem::path& log);
  // SIGTERM, then SIGKILL if it has not ended within grace; reaps it.
  void Stop(std::chrono::milliseconds grace = std::chrono::milliseconds(3000));
  // Still running (reaps it when it has ended).
  bool Running();
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

// A TCP port on address that nobody listens on right now.
int FreeTcpPort(const char* address = "127.0.0.1");
// Whether something accepts TCP connections on address:port.
bool Accepts(const char* address, int port);

}  // namespace swarm
