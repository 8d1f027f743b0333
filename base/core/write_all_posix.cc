#include <unistd.h>

#include <cerrno>

#include "base/core/write_all.h"

Outcome WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return Outcome::FromErrno("write", errno);
    }
    // write() never returns 0 for a non-empty buffer on a regular file or pipe;
    // should it, stop instead of spinning.
    if (n == 0) return Outcome::Error("write: nothing written", EIO);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return Outcome::Ok();
}
