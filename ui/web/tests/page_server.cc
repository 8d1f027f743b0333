#include "ui/web/tests/page_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace {

int ListenOnLoopback(int* port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // A fixed port is taken again by the next test's server at once.
  const int on = 1;
  if (fd >= 0) ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(*port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::listen(fd, 32) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    throw std::runtime_error("page server: cannot listen on 127.0.0.1");
  *port = ntohs(address.sin_port);
  return fd;
}

std::string HeaderValue(const std::string& request, const std::string& name) {
  std::size_t at = 0;
  while ((at = request.find("\r\n", at)) != std::string::npos) {
    at += 2;
    if (strncasecmp(request.c_str() + at, name.c_str(), name.size()) == 0 &&
        request[at + name.size()] == ':') {
      std::size_t start = request.find_first_not_of(' ', at + name.size() + 1);
      return request.substr(start, request.find("\r\n", start) - start);
    }
  }
  return {};
}

}  // namespace

PageServer::PageServer(int port) : port_(port) {
  listenFd_ = ListenOnLoopback(&port_);
  if (::pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("page server: pipe");
  thread_ = std::thread([this] { Run(); });
}

PageServer::~PageServer() {
  (void)!::write(wake_[1], "x", 1);
  thread_.join();
  for (auto& client : clients_) client.join();
  ::close(listenFd_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

void PageServer::Serve(const std::string& path, const std::string& html,
                       const std::string& extra_headers) {
  std::lock_guard<std::mutex> guard(lock_);
  pages_[path] = html;
  headers_[path] = extra_headers;
  failing_.erase(path);
}

void PageServer::Fail(const std::string& path) {
  std::lock_guard<std::mutex> guard(lock_);
  failing_[path] = true;
}

std::string PageServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<PageServer::Hit> PageServer::Hits() const {
  std::lock_guard<std::mutex> guard(lock_);
  return hits_;
}

int PageServer::HitCount(const std::string& path) const {
  int count = 0;
  for (const auto& hit : Hits()) count += hit.path == path;
  return count;
}

int PageServer::ClosedPort() {
  int port = 0;  // any free one
  int fd = ListenOnLoopback(&port);
  ::close(fd);
  return port;
}

void PageServer::Run() {
  while (true) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) return;
    int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client >= 0) clients_.emplace_back([this, client] { Answer(client); });
  }
}

void PageServer::Answer(int client) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos) {
    // Browsers open connections ahead of need; shutting down must not wait for them.
    pollfd fds[2] = {{client, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0 || fds[1].revents) {
      ::close(client);
      return;
    }
    ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
    if (got <= 0) {
      ::close(client);
      return;
    }
    request.append(buffer, static_cast<std::size_t>(got));
  }
  const std::size_t path_start = request.find(' ') + 1;
  std::string path = request.substr(path_start, request.find(' ', path_start) - path_start);

  std::string body;
  std::string headers;
  bool found = false;
  {
    std::lock_guard<std::mutex> guard(lock_);
    hits_.push_back({path, HeaderValue(request, "User-Agent")});
    if (failing_.count(path)) {
      ::close(client);
      return;
    }
    auto page = pages_.find(path);
    if (page != pages_.end()) {
      body = page->second;
      headers = headers_[path];
      found = true;
    }
  }
  if (!found) body = "<html><body>not here</body></html>";
  std::string reply =
      std::string(found ? "HTTP/1.0 200 OK" : "HTTP/1.0 404 Not Found") +
      "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nContent-Length: " +
      std::to_string(body.size()) + "\r\nConnection: close\r\n" + headers + "\r\n" + body;
  std::size_t sent = 0;
  while (sent < reply.size()) {
    ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  ::close(client);
}
