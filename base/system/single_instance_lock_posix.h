// Who holds a folder: flock(2) on the folder itself, and on bramble.lock in it.
// The folder's own lock is the one that counts, since nothing anybody puts at a
// name inside the folder (a directory, a link, a file of root's) can take it
// away or stand in for it. The file's lock is taken as well where the file can
// be used, because copies of the downloader that lock only the file may still
// be around.
#pragma once

#include <filesystem>

namespace single_instance {

class FolderLock {
 public:
  enum class State {
    kHeld,           // ours until the process ends or this is destroyed
    kHeldElsewhere,  // another process holds the folder
    kUnavailable,    // the folder can be locked in no way at all
  };

  static FolderLock Take(const std::filesystem::path& folder);
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&&) = delete;
  FolderLock(const FolderLock&) = delete;
  ~FolderLock();

  State Status() const { return state_; }

 private:
  FolderLock(State state, int folder, int file) : state_(state), folder_(folder), file_(file) {}
  State state_;
  int folder_;
  int file_;
};

}  // namespace single_instance
