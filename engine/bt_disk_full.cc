// A full download folder: the library fails the write and stops downloading
// (upload mode). The engine pauses the torrent, says how much room is missing
// and resumes it by itself once the folder's file system has that room again.
#include <libtorrent/alert_types.hpp>

#include "base/log/log_file.h"
#include "engine/bt.h"
#include "engine/disk_space.h"

void CBT::OnFileError(const lt::file_error_alert& alert, void* context) {
  log_.Write("file_error_alert:(%s,%s)\r\n", alert.filename(), alert.message().c_str());
  if (PauseForFullDisk(alert.handle, alert.error)) return;
  // A missing folder or a lacking permission is not mended by waiting.
  ReportTorrentError(alert.filename(), alert.error.message(), context);
}

bool CBT::PauseForFullDisk(const lt::torrent_handle& torrent, const lt::error_code& error) {
  // Either the write said so, or the folder's file system can no longer hold
  // the rest of the download (the start made sure it could): a write cut
  // short by the full disk shows up later as a read past a file's end.
  const std::int64_t needed = RoomNeeded(torrent);
  if (!IsOutOfSpace(error) && needed == 0) return false;
  torrent.pause();
  std::lock_guard<std::mutex> hold(mutex_);
  roomNeeded_ = needed;
  // A burst of failed writes follows the first; one line says it.
  if (diskFull_) return true;
  diskFull_ = true;
  log_.Write("disk full: download paused, %lld bytes more needed\r\n",
             static_cast<long long>(needed));
  return true;
}

std::int64_t CBT::RoomNeeded(const lt::torrent_handle& torrent) const {
  // What is left to write against what the file system still takes; blocks
  // of unfinished pieces already on disk are counted as left, so the
  // download resumes only when the rest surely fits.
  const lt::torrent_status status = torrent.status({});
  const std::int64_t left = status.total_wanted - status.total_wanted_done;
  const std::int64_t free = FreeBytes(params_.save_path);
  // A folder that cannot be asked (removed, below a file) is no full disk.
  if (free < 0) return 0;
  return std::max<std::int64_t>(0, left - free);
}

void CBT::WatchFullDisk(StatusCallback callback, void* context) {
  lt::torrent_handle torrent = CurrentHandle();
  {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!diskFull_ || !torrent.is_valid()) return;
  }
  const std::int64_t needed = RoomNeeded(torrent);
  {
    std::lock_guard<std::mutex> hold(mutex_);
    // The player may have paused or resumed meanwhile; that decides.
    if (!diskFull_) return;
    roomNeeded_ = needed;
    if (needed == 0) {
      diskFull_ = false;
      log_.Write("disk space back: download resumed\r\n");
    }
  }
  if (needed == 0) {
    ContinueTorrent(torrent);
    return;
  }
  // The paused torrent's status hardly changes, yet the room still needed
  // does as the player frees space: hand it on every cycle.
  if (callback && !HasFailed()) {
    const lt::torrent_status status = torrent.status(lt::status_flags_t::all());
    callback(&status, context);
  }
}

std::int64_t CBT::GetRoomNeeded() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return diskFull_ ? roomNeeded_ : 0;
}
