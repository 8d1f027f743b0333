#include "engine/disk_full.h"

#include <chrono>
#include <libtorrent/torrent_status.hpp>

#include "base/core/utf8_path.h"
#include "base/log/log_file.h"
#include "engine/disk_space.h"
#include "engine/torrent_job.h"

namespace {

// What is left to write; blocks of unfinished pieces already on disk are
// counted as left, so the download resumes only when the rest surely fits.
std::int64_t LeftToWrite(const lt::torrent_handle& torrent) {
  const lt::torrent_status status = torrent.status({});
  return status.total_wanted - status.total_wanted_done;
}

long long Seconds(ShortageWatch::Clock::duration wait) {
  return static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(wait).count());
}

}  // namespace

bool DiskFull::PauseIfFull(const lt::torrent_handle& torrent, const lt::error_code& error,
                           const std::string& savePath) {
  const WriteFailure failure = ClassifyFailure(error);
  const std::int64_t left = LeftToWrite(torrent);
  // A folder that cannot be asked (removed, below a file) shows no figures,
  // and no full disk.
  const RoomLeft room = FreeRoom(PathFromUtf8(savePath));
  std::lock_guard<std::mutex> hold(mutex_);
  if (!watch_.OnFailure(failure, left, room, ShortageWatch::Clock::now())) return false;
  // Held by the player: paused already; a late failure only must not show.
  torrent.pause();
  if (watch_.Waiting()) LogPause(watch_.Shortage(), watch_.Wait());
  return true;
}

DiskFull::Check DiskFull::Recheck(const lt::torrent_handle& torrent, const std::string& savePath) {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!watch_.Waiting() || !torrent.is_valid()) return Check::kNotWaiting;
  }
  const std::int64_t left = LeftToWrite(torrent);
  const RoomLeft room = FreeRoom(PathFromUtf8(savePath));
  std::lock_guard<std::mutex> hold(mutex_);
  switch (watch_.Recheck(left, room, ShortageWatch::Clock::now())) {
    case ShortageWatch::Step::kNotWaiting:
      return Check::kNotWaiting;
    case ShortageWatch::Step::kStillFull:
      LogPause(watch_.Shortage(), watch_.Wait());
      return Check::kStillFull;
    case ShortageWatch::Step::kRoomBack:
      break;
  }
  logged_ = DiskShortageKind::kNone;
  log_.Write("disk space back: download resumed\r\n");
  ContinueTorrent(torrent);
  return Check::kRoomBack;
}

void DiskFull::LogPause(const DiskShortage& shortage, ShortageWatch::Clock::duration wait) {
  if (shortage.kind == logged_) return;
  logged_ = shortage.kind;
  switch (shortage.kind) {
    case DiskShortageKind::kNone:
      return;
    case DiskShortageKind::kBytes:
      log_.Write("disk full: download paused, %lld bytes more needed\r\n",
                 static_cast<long long>(shortage.bytesNeeded));
      return;
    case DiskShortageKind::kNoFreeFiles:
      log_.Write("disk full: download paused, the file system can create no more files\r\n");
      return;
    case DiskShortageKind::kQuota:
      log_.Write(
          "disk full: download paused, the file system (or a quota) refuses more data; "
          "next try in %lld s\r\n",
          Seconds(wait));
      return;
  }
}

void DiskFull::Hold() {
  std::lock_guard<std::mutex> hold(mutex_);
  watch_.Hold();
  logged_ = DiskShortageKind::kNone;
}

void DiskFull::Release() {
  std::lock_guard<std::mutex> hold(mutex_);
  watch_.Release();
  logged_ = DiskShortageKind::kNone;
}

DiskShortage DiskFull::Shortage() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return watch_.Shortage();
}

std::int64_t DiskFull::RoomNeeded() const {
  std::lock_guard<std::mutex> hold(mutex_);
  const DiskShortage shortage = watch_.Shortage();
  return shortage.kind == DiskShortageKind::kBytes ? shortage.bytesNeeded : 0;
}
