#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "base/system/single_instance.h"

namespace {

constexpr char kLockName[] = "bramble.lock";
constexpr char kSocketName[] = "bramble.sock";
constexpr char kPresentRequest[] = "present\n";
constexpr char kPresentAnswer[] = "ok\n";
// A later start sends its request right after connecting; the window thread waits
// no longer than this for it.
constexpr int kRequestWaitMs = 200;

// A socket address for path. A folder too long for sun_path is reached through
// an open descriptor of it under /proc/self/fd; folderFd keeps that open.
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

int Listen(const std::filesystem::path& folder) {
  int folderFd = -1;
  auto address = AddressOf(folder, &folderFd);
  int listener = -1;
  if (address) {
    // We hold the lock: a socket file left there is from an ended holder.
    ::unlink(address->sun_path);
    listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener >= 0 &&
        (::bind(listener, reinterpret_cast<sockaddr*>(&*address), sizeof *address) != 0 ||
         ::listen(listener, 8) != 0)) {
      ::close(listener);
      listener = -1;
    }
  }
  CloseIfOpen(folderFd);
  return listener;
}

}  // namespace

std::unique_ptr<SingleInstance> SingleInstance::Claim(const std::filesystem::path& folder) {
  const std::filesystem::path lockFile = folder / kLockName;
  int lock = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock < 0)
    return std::unique_ptr<SingleInstance>(
        new SingleInstance(kNoNativeHandle, kNoNativeHandle, {}));
  int taken;
  do {
    taken = ::flock(lock, LOCK_EX | LOCK_NB);
  } while (taken != 0 && errno == EINTR);
  if (taken != 0) {
    int failure = errno;
    ::close(lock);
    if (failure == EWOULDBLOCK) return nullptr;
    return std::unique_ptr<SingleInstance>(
        new SingleInstance(kNoNativeHandle, kNoNativeHandle, {}));
  }
  return std::unique_ptr<SingleInstance>(
      new SingleInstance(lock, Listen(folder), folder / kSocketName));
}

SingleInstance::SingleInstance(NativeHandle lock, NativeHandle listener,
                               std::filesystem::path socket)
    : lock_(lock), listener_(listener), socket_(std::move(socket)) {}

SingleInstance::~SingleInstance() {
  if (listener_ >= 0) {
    ::close(static_cast<int>(listener_));
    ::unlink(socket_.c_str());
  }
  // Closing the lock releases it.
  CloseIfOpen(static_cast<int>(lock_));
}

bool SingleInstance::TakeRequest() {
  if (listener_ < 0) return false;
  int connection = ::accept4(static_cast<int>(listener_), nullptr, nullptr, SOCK_CLOEXEC);
  if (connection < 0) return false;
  char request[sizeof kPresentRequest] = {};
  ssize_t got = 0;
  if (WaitReadable(connection, kRequestWaitMs))
    got = ::recv(connection, request, sizeof request - 1, MSG_DONTWAIT);
  const bool present = got == static_cast<ssize_t>(sizeof kPresentRequest - 1) &&
                       std::memcmp(request, kPresentRequest, sizeof kPresentRequest - 1) == 0;
  if (present) ::send(connection, kPresentAnswer, sizeof kPresentAnswer - 1, MSG_NOSIGNAL);
  ::close(connection);
  return present;
}

bool AskRunningInstanceToPresent(const std::filesystem::path& folder,
                                 std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The holder may have taken the lock a moment ago and not be listening yet.
  while (true) {
    int folderFd = -1;
    auto address = AddressOf(folder, &folderFd);
    int connection = address ? ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
    bool answered = false;
    if (connection >= 0 &&
        ::connect(connection, reinterpret_cast<sockaddr*>(&*address), sizeof *address) == 0) {
      CloseIfOpen(folderFd);
      folderFd = -1;
      ::send(connection, kPresentRequest, sizeof kPresentRequest - 1, MSG_NOSIGNAL);
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      char answer[sizeof kPresentAnswer] = {};
      if (WaitReadable(connection, static_cast<int>(std::max<long long>(left.count(), 0))))
        answered = ::recv(connection, answer, sizeof answer - 1, 0) > 0;
      ::close(connection);
      return answered;
    }
    CloseIfOpen(connection);
    CloseIfOpen(folderFd);
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}
