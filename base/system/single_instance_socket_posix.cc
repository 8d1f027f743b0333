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

namespace {

// Tokens are opaque to us, but they travel in a line and end up in a protocol
// request: printable ASCII without spaces, of a sane length.
bool IsToken(std::string_view text) {
  if (text.empty() || text.size() > kMostTokenBytes) return false;
  for (char c : text)
    if (c < 0x21 || c > 0x7e) return false;
  return true;
}

}  // namespace

std::string PresentRequestLine(std::string_view activationToken) {
  std::string line(kPresentWord);
  if (IsToken(activationToken)) {
    line += ' ';
    line += activationToken;
  }
  line += '\n';
  return line;
}

std::optional<std::string> ReadPresentRequestLine(std::string_view line) {
  if (line.empty() || line.back() != '\n') return std::nullopt;
  line.remove_suffix(1);
  if (line == kPresentWord) return std::string();
  if (!line.starts_with(kPresentWord) || line.substr(kPresentWord.size(), 1) != " ")
    return std::nullopt;
  line.remove_prefix(kPresentWord.size() + 1);
  if (!IsToken(line)) return std::nullopt;
  return std::string(line);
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
