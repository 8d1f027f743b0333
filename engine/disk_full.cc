#include "engine/disk_full.h"

#include <algorithm>
#include <libtorrent/torrent_status.hpp>

#include "base/core/utf8_path.h"
#include "base/log/log_file.h"
#include "engine/disk_space.h"

namespace {

// What is left to write against what the file system still takes; blocks of
// unfinished pieces already on disk are counted as left, so the download
// resumes only when the rest surely fits.
std::int64_t Missing(const lt::torrent_handle& torrent, const std::string& savePath) {
  const lt::torrent_status status = torrent.status({});
  const std::int64_t left = status.total_wanted - status.total_wanted_done;
  const std::int64_t free = FreeBytes(PathFromUtf8(savePath));
  // A folder that cannot be asked (removed, below a file) is no full disk.
  if (free < 0) return 0;
  return std::max<std::int64_t>(0, left - free);
}

}  // namespace

bool DiskFull::PauseIfFull(const lt::torrent_handle& torrent, const lt::error_code& error,
                           const std::string& savePath) {
  // Either the write said so, or the folder's file system can no longer hold
  // the rest of the download (the start made sure it could): a write cut
  // short by the full disk shows up later as a read past a file's end.
  const std::int64_t needed = Missing(torrent, savePath);
  if (!IsOutOfSpace(error) && needed == 0) return false;
  torrent.pause();
  std::lock_guard<std::mutex> hold(mutex_);
  roomNeeded_ = needed;
  // A burst of failed writes follows the first; one line says it.
  if (full_) return true;
  full_ = true;
  log_.Write("disk full: download paused, %lld bytes more needed\r\n",
             static_cast<long long>(needed));
  return true;
}

DiskFull::Check DiskFull::Recheck(const lt::torrent_handle& torrent, const std::string& savePath) {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!full_ || !torrent.is_valid()) return Check::kNotWaiting;
  }
  const std::int64_t needed = Missing(torrent, savePath);
  std::lock_guard<std::mutex> hold(mutex_);
  // The player may have paused or resumed meanwhile; that decides.
  if (!full_) return Check::kNotWaiting;
  roomNeeded_ = needed;
  if (needed > 0) return Check::kStillFull;
  full_ = false;
  log_.Write("disk space back: download resumed\r\n");
  return Check::kRoomBack;
}

void DiskFull::Clear() {
  std::lock_guard<std::mutex> hold(mutex_);
  full_ = false;
  roomNeeded_ = 0;
}

std::int64_t DiskFull::RoomNeeded() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return full_ ? roomNeeded_ : 0;
}
