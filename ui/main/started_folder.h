// The download folder the torrent was started in. The start sets it on the
// window thread; the completion step reads it on the torrent thread.
#pragma once

#include <filesystem>
#include <mutex>

class StartedFolder {
 public:
  void Set(std::filesystem::path folder) {
    std::lock_guard<std::mutex> guard(lock_);
    folder_ = std::move(folder);
  }
  std::filesystem::path Get() const {
    std::lock_guard<std::mutex> guard(lock_);
    return folder_;
  }

 private:
  mutable std::mutex lock_;
  std::filesystem::path folder_;
};
