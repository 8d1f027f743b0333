// A small HTTP/1.0 server on 127.0.0.1 for the web view tests: serves fixed
// pages by path and remembers what was asked for and with which user agent.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class PageServer {
 public:
  struct Hit {
    std::string path;
    std::string user_agent;
  };

  // port 0 takes any free port; a given one is for the publisher's origin,
  // which has to stay the same for the whole process.
  explicit PageServer(int port = 0);
  ~PageServer();

  // extra_headers: whole header lines, each ending in "\r\n".
  void Serve(const std::string& path, const std::string& html,
             const std::string& extra_headers = "");
  // Requests for path get their connection closed without an answer.
  void Fail(const std::string& path);
  int Port() const { return port_; }
  std::string Url(const std::string& path) const;
  std::vector<Hit> Hits() const;
  int HitCount(const std::string& path) const;

  // A loopback port on which nothing listens: loads from it fail at once.
  static int ClosedPort();

 private:
  void Run();
  void Answer(int client);

  int listenFd_ = -1;
  int port_ = 0;
  int wake_[2] = {-1, -1};
  std::thread thread_;
  std::vector<std::thread> clients_;  // one per connection: an idle one must not hold up the rest
  mutable std::mutex lock_;
  std::map<std::string, std::string> pages_;
  std::map<std::string, std::string> headers_;
  std::map<std::string, bool> failing_;
  std::vector<Hit> hits_;
};
