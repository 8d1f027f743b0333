// The holder's side of the instance socket. A thread of its own accepts the
// connections, lets in only the holder's own user, gives each a short while to
// say its request, and hands the window's loop only requests that came whole,
// through a descriptor that turns readable. The answer goes out when the loop
// takes the request: a later start hears back only from a window that heard it.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace single_instance {

class RequestListener {
 public:
  // Listening on folder's socket, or nothing when it cannot be made. The
  // caller holds the folder, so a socket file there is an ended holder's.
  static std::unique_ptr<RequestListener> Start(const std::filesystem::path& folder);
  ~RequestListener();
  RequestListener(const RequestListener&) = delete;
  RequestListener& operator=(const RequestListener&) = delete;

  // Readable while a request to bring the window to the front waits.
  int WakeHandle() const { return wake_; }
  // Takes the waiting requests and answers them: the newest activation token
  // among them ("" for none), or nothing when none waited. Never waits.
  std::optional<std::string> TakeRequest();

 private:
  RequestListener(int listener, std::filesystem::path socket);
  void Serve();
  void HandOver(int connection, std::string activationToken);

  int listener_;
  std::filesystem::path socket_;
  int wake_ = -1;
  int stop_ = -1;
  std::mutex lock_;
  struct Request {
    int connection;
    std::string activationToken;
  };
  std::vector<Request> ready_;  // whole requests the window has not taken yet
  std::thread thread_;
};

// Whether the process at the other end of connection runs as this process's user.
bool PeerIsOurUser(int connection);

}  // namespace single_instance
