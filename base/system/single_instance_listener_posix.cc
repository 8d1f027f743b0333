#include "base/system/single_instance_listener_posix.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/system/single_instance_socket_posix.h"
#include "base/system/thread_signal_stack.h"

namespace single_instance {

namespace {

using Clock = std::chrono::steady_clock;

// A later start sends its request right after connecting; a connection that
// has said nothing by then is dropped.
constexpr auto kRequestWait = std::chrono::seconds(2);
// Connections waiting for their request at one time; the oldest goes first.
constexpr std::size_t kMostWaiting = 32;

struct Waiting {
  int fd;
  Clock::time_point deadline;
  std::string said;
};

int Bind(const std::filesystem::path& folder) {
  int folderFd = -1;
  auto address = AddressOf(folder, &folderFd);
  int listener = -1;
  if (address) {
    ::unlink(address->sun_path);
    listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // The socket file takes the socket's own mode, less the umask: owner only
    // from its first moment. The chmod afterwards covers kernels that did not.
    if (listener >= 0 &&
        (::fchmod(listener, 0600) != 0 ||
         ::bind(listener, reinterpret_cast<sockaddr*>(&*address), sizeof *address) != 0 ||
         ::chmod(address->sun_path, 0600) != 0 || ::listen(listener, SOMAXCONN) != 0)) {
      ::close(listener);
      listener = -1;
    }
  }
  CloseIfOpen(folderFd);
  return listener;
}

void Signal(int eventFd) {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(eventFd, &one, sizeof one);
}

}  // namespace

bool PeerIsOurUser(int connection) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
         size == sizeof peer && peer.uid == ::geteuid();
}

std::unique_ptr<RequestListener> RequestListener::Start(const std::filesystem::path& folder) {
  const int listener = Bind(folder);
  if (listener < 0) return nullptr;
  std::unique_ptr<RequestListener> started(new RequestListener(listener, folder / kSocketName));
  if (started->wake_ < 0 || started->stop_ < 0) return nullptr;
  started->thread_ = std::thread([listening = started.get()] { listening->Serve(); });
  return started;
}

RequestListener::RequestListener(int listener, std::filesystem::path socket)
    : listener_(listener),
      socket_(std::move(socket)),
      wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      stop_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

RequestListener::~RequestListener() {
  if (thread_.joinable()) {
    Signal(stop_);
    thread_.join();
  }
  ::close(listener_);
  ::unlink(socket_.c_str());
  for (const Request& request : ready_) ::close(request.connection);
  CloseIfOpen(wake_);
  CloseIfOpen(stop_);
}

std::optional<std::string> RequestListener::TakeRequest() {
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t drained = ::read(wake_, &count, sizeof count);
  std::vector<Request> asking;
  {
    std::lock_guard<std::mutex> hold(lock_);
    asking.swap(ready_);
  }
  if (asking.empty()) return std::nullopt;
  std::string newestToken;
  // The answer says the window has the request; it fits any socket buffer.
  for (const Request& request : asking) {
    ::send(request.connection, kPresentAnswer, sizeof kPresentAnswer - 1,
           MSG_NOSIGNAL | MSG_DONTWAIT);
    ::close(request.connection);
    if (!request.activationToken.empty()) newestToken = request.activationToken;
  }
  return newestToken;
}

void RequestListener::HandOver(int connection, std::string activationToken) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (ready_.size() >= kMostWaiting) {
      ::close(ready_.front().connection);
      ready_.erase(ready_.begin());
    }
    ready_.push_back({connection, std::move(activationToken)});
  }
  Signal(wake_);
}

void RequestListener::Serve() {
  ThreadSignalStack signalStack;
  std::vector<Waiting> waiting;
  std::vector<pollfd> watch;
  while (true) {
    watch.assign({{stop_, POLLIN, 0}, {listener_, POLLIN, 0}});
    auto next = Clock::time_point::max();
    for (const Waiting& w : waiting) {
      watch.push_back({w.fd, POLLIN, 0});
      next = std::min(next, w.deadline);
    }
    int timeout = -1;
    if (!waiting.empty()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
      timeout = static_cast<int>(std::max<long long>(left.count() + 1, 0));
    }
    if (::poll(watch.data(), watch.size(), timeout) < 0 && errno != EINTR) break;
    if (watch[0].revents) break;

    // Requests first: the watch list still matches the waiting connections.
    std::vector<Waiting> still;
    for (std::size_t i = 0; i < waiting.size(); ++i) {
      Waiting& w = waiting[i];
      bool done = Clock::now() >= w.deadline;
      if (watch[i + 2].revents) {
        char got[kMostRequestBytes];
        const ssize_t n = ::recv(w.fd, got, kMostRequestBytes - w.said.size(), MSG_DONTWAIT);
        if (n > 0) w.said.append(got, static_cast<std::size_t>(n));
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) done = true;
        // A request is one line; one that does not end within the limit is none.
        if (w.said.find('\n') != std::string::npos || w.said.size() >= kMostRequestBytes) {
          done = true;
          if (auto token = ReadPresentRequestLine(w.said)) {
            HandOver(w.fd, std::move(*token));
            w.fd = -1;
          }
        }
      }
      if (done)
        CloseIfOpen(w.fd);
      else
        still.push_back(std::move(w));
    }
    waiting.swap(still);

    if (watch[1].revents) {
      while (true) {
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0) {
          if (errno == EINTR) continue;
          // Out of descriptors: the listener stays readable, so without a
          // pause this loop would spin until one is free.
          if (errno != EAGAIN && errno != EWOULDBLOCK) ::poll(watch.data(), 1, 100);
          break;
        }
        // Another user may reach the socket through a mode somebody opened up;
        // it gets nothing but the closed connection.
        if (!PeerIsOurUser(connection)) {
          ::close(connection);
          continue;
        }
        if (waiting.size() >= kMostWaiting) {
          ::close(waiting.front().fd);
          waiting.erase(waiting.begin());
        }
        waiting.push_back({connection, Clock::now() + kRequestWait, {}});
      }
    }
  }
  for (const Waiting& w : waiting) ::close(w.fd);
}

}  // namespace single_instance
