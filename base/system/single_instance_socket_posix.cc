#include "base/system/single_instance_socket_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace single_instance {

std::optional<sockaddr_un> AddressOf(const std::filesystem::path& folder, int* folderFd) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string path = (folder / kSocketName).string();
  *folderFd = -1;
  if (path.size() >= sizeof address.sun_path) {
    *folderFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (*folderFd < 0) return std::nullopt;
    path = "/proc/self/fd/" + std::to_string(*folderFd) + "/" + kSocketName;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

void CloseIfOpen(int fd) {
  if (fd >= 0) ::close(fd);
}

bool WaitReadable(int fd, int milliseconds) {
  pollfd watch{fd, POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&watch, 1, milliseconds);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

}  // namespace single_instance
