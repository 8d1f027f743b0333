// One downloader per folder. The first start takes an exclusive lock on a file
// in the folder and listens on a local socket beside it; a later start finds
// the lock taken, asks the holder over that socket to bring its window to the
// front, and ends. The lock goes with the process however it ends.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

#include "base/core/native_handle.h"

class SingleInstance {
 public:
  // The instance for folder, or nothing when another process holds it (or the
  // lock file cannot be made: then starting anyway is the lesser harm, so
  // the caller gets an instance without a listener).
  static std::unique_ptr<SingleInstance> Claim(const std::filesystem::path& folder);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // The listening socket to watch for requests (readable when one waits), or
  // kNoNativeHandle without one.
  NativeHandle ListenHandle() const { return listener_; }
  // Takes one waiting request off the socket and answers it. True when it
  // asked for the window to be brought to the front.
  bool TakeRequest();

 private:
  SingleInstance(NativeHandle lock, NativeHandle listener, std::filesystem::path socket);
  NativeHandle lock_;
  NativeHandle listener_;
  std::filesystem::path socket_;
};

// Asks the instance holding folder to bring its window to the front and waits
// up to timeout for its answer. True when it answered.
bool AskRunningInstanceToPresent(const std::filesystem::path& folder,
                                 std::chrono::milliseconds timeout);
