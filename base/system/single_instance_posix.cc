#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "base/system/single_instance.h"
#include "base/system/single_instance_listener_posix.h"
#include "base/system/single_instance_lock_posix.h"
#include "base/system/single_instance_socket_posix.h"

using namespace single_instance;

struct SingleInstance::Held {
  FolderLock lock;
  std::unique_ptr<RequestListener> listener;
};

std::unique_ptr<SingleInstance> SingleInstance::Claim(const std::filesystem::path& folder) {
  FolderLock lock = FolderLock::Take(folder);
  if (lock.Status() == FolderLock::State::kHeldElsewhere) return nullptr;
  std::unique_ptr<RequestListener> listener;
  if (lock.Status() == FolderLock::State::kHeld) listener = RequestListener::Start(folder);
  return std::unique_ptr<SingleInstance>(
      new SingleInstance(std::make_unique<Held>(Held{std::move(lock), std::move(listener)})));
}

SingleInstance::SingleInstance(std::unique_ptr<Held> held) : held_(std::move(held)) {}

// The listener goes first: its socket must be gone before the lock is.
SingleInstance::~SingleInstance() {
  held_->listener.reset();
}

NativeHandle SingleInstance::ListenHandle() const {
  return held_->listener ? held_->listener->WakeHandle() : kNoNativeHandle;
}

std::optional<std::string> SingleInstance::TakeRequest() {
  if (!held_->listener) return std::nullopt;
  return held_->listener->TakeRequest();
}

bool AskRunningInstanceToPresent(const std::filesystem::path& folder,
                                 std::chrono::milliseconds timeout,
                                 std::string_view activationToken) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  const std::string request = PresentRequestLine(activationToken);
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
      ::send(connection, request.data(), request.size(), MSG_NOSIGNAL);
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
