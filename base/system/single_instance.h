// One downloader per folder. The first start takes an exclusive lock on the
// folder and listens on a local socket in it, for its own user only; a later
// start finds the lock taken, asks the holder over that socket to bring its
// window to the front, and ends. The lock goes with the process however it ends.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/core/native_handle.h"

class SingleInstance {
 public:
  // The instance for folder, or nothing when another process holds it. Whatever
  // lies at the lock file's name cannot let a second holder in; only a folder
  // that can be locked in no way at all gives an instance without a lock (then
  // starting anyway is the lesser harm) and without a listener.
  static std::unique_ptr<SingleInstance> Claim(const std::filesystem::path& folder);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Readable when a later start of the same user has asked for the window, or
  // kNoNativeHandle without a listener. Requests are read and answered beside
  // the window's loop: a connection that says nothing never wakes it.
  NativeHandle ListenHandle() const;
  // When a later start asked for the window to be brought to the front since
  // the last call: the desktop's activation token it passed on (the newest,
  // "" when none came); nothing otherwise. Never waits.
  std::optional<std::string> TakeRequest();

  struct Held;

 private:
  explicit SingleInstance(std::unique_ptr<Held> held);
  std::unique_ptr<Held> held_;
};

// Asks the instance holding folder to bring its window to the front and waits
// up to timeout for its answer. True when it answered. activationToken is the
// token this start got from whoever launched it, where the desktop uses them
// (Wayland's xdg-activation): with it the compositor lets the other window
// take the focus. A token that is not plain printable text is not passed on.
bool AskRunningInstanceToPresent(const std::filesystem::path& folder,
                                 std::chrono::milliseconds timeout,
                                 std::string_view activationToken = {});
