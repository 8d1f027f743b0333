// The torrent's error as the window was told it. One failing write usually
// brings a burst of errors; the first says why, and only it is reported,
// until the player tries again.
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "engine/bt_types.h"

class ErrorLatch {
 public:
  // Keeps the error unless one is kept already; true when this one is new.
  bool Latch(const std::string& filename, const std::string& message);
  // The player resumes: a new error is reported anew.
  void Clear();
  std::optional<TorrentError> Get() const;
  bool Failed() const;

 private:
  mutable std::mutex mutex_;
  std::optional<TorrentError> error_;
};
