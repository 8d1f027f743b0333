// A name service that never answers, as a player meets it on a broken network:
// UDP sockets on loopback port 53 that take every query and answer none, and a
// resolver file that names only them. A child process sees these files in
// place of the system's own through a private mount namespace, so nothing
// outside the test changes. Needs root (the suite has it inside its network
// namespace); tests skip otherwise.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/sandbox.h"

namespace testing_support {

// True when this process may make mount namespaces and bind port 53.
inline bool CanFakeTheNameService() {
  return ::geteuid() == 0;
}

class SilentNameServers {
 public:
  // count servers on 127.0.0.<first>, <first + 1>, ...; their resolver file
  // (and a hosts file with hostsLines) is written into folder.
  SilentNameServers(const std::filesystem::path& folder, int first, int count = 3,
                    const std::string& hostsLines = "")
      : resolv_conf_(folder / "resolv.conf"), hosts_(folder / "hosts") {
    std::string conf;
    for (int i = 0; i < count; ++i) {
      const std::string address = "127.0.0." + std::to_string(first + i);
      const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
      if (fd < 0) continue;
      // Tests running side by side may pick the same addresses; both stay silent.
      const int on = 1;
      ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
      sockaddr_in where{};
      where.sin_family = AF_INET;
      where.sin_port = htons(53);
      ::inet_pton(AF_INET, address.c_str(), &where.sin_addr);
      if (::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
        ::close(fd);
        continue;
      }
      sockets_.push_back(fd);
      conf += "nameserver " + address + "\n";
    }
    WriteFileBytes(resolv_conf_, conf);
    WriteFileBytes(hosts_, "127.0.0.1 localhost\n::1 localhost\n" + hostsLines);
    ready_ = static_cast<int>(sockets_.size()) == count;
  }
  ~SilentNameServers() {
    for (int fd : sockets_) ::close(fd);
  }
  SilentNameServers(const SilentNameServers&) = delete;
  SilentNameServers& operator=(const SilentNameServers&) = delete;

  bool Ready() const { return ready_; }
  const std::filesystem::path& ResolvConf() const { return resolv_conf_; }
  const std::filesystem::path& Hosts() const { return hosts_; }

 private:
  std::filesystem::path resolv_conf_;
  std::filesystem::path hosts_;
  std::vector<int> sockets_;
  bool ready_ = false;
};

struct BindOver {
  const char* source;
  const char* target;
};

// For a freshly forked child: moves it into a private mount namespace and binds
// each source over its target there. System calls only, so it is safe between
// fork and exec of a threaded parent.
inline bool BindOverInPrivateMountNamespace(const BindOver* binds, std::size_t count) {
  if (::unshare(CLONE_NEWNS) != 0) return false;
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (::mount(binds[i].source, binds[i].target, nullptr, MS_BIND, nullptr) != 0) return false;
  }
  return true;
}

}  // namespace testing_support
