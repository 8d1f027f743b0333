// A full download folder: the library fails the write and stops downloading
// (upload mode). The engine pauses the torrent, says what is missing (bytes,
// or files the file system can no longer make, or a quota) and resumes it
// once the disk shows room again (ShortageWatch decides when).
//
// Set by the loop (torrent thread), held and released by the player's pause
// and resume (window thread); guarded. The resume itself happens under the
// guard, so a pause of the player's either comes before it and wins, or
// after it and pauses the resumed torrent.
#pragma once

#include <cstdint>
#include <libtorrent/error_code.hpp>
#include <libtorrent/torrent_handle.hpp>
#include <mutex>
#include <string>

#include "engine/bt_types.h"
#include "engine/shortage_watch.h"

class CLogFile;

class DiskFull {
 public:
  explicit DiskFull(CLogFile& log) : log_(log) {}

  // Pauses the torrent when the failed operation comes from a full disk (or
  // is part of the burst that follows one); true then, and the failure is
  // not to be reported.
  bool PauseIfFull(const lt::torrent_handle& torrent, const lt::error_code& error,
                   const std::string& savePath);

  enum class Check {
    kNotWaiting,  // no full disk (or the player took over meanwhile)
    kStillFull,   // paused on, with what is missing updated
    kRoomBack,    // resumed: the disk has room again
  };
  // Once a cycle while paused for a full disk: resumes the torrent when the
  // disk has room again.
  Check Recheck(const lt::torrent_handle& torrent, const std::string& savePath);

  // The player's pause or the stop: no full disk resumes the download any more.
  void Hold();
  // The player's resume: a full disk pauses (and resumes) the download anew.
  void Release();
  DiskShortage Shortage() const;
  // Bytes still to free; 0 unless paused because the rest does not fit.
  std::int64_t RoomNeeded() const;

 private:
  void LogPause(const DiskShortage& shortage, ShortageWatch::Clock::duration wait);

  CLogFile& log_;
  mutable std::mutex mutex_;
  ShortageWatch watch_;
  // What the last log line said, so that a burst or a recheck adds no line.
  DiskShortageKind logged_ = DiskShortageKind::kNone;
};
