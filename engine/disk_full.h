// A full download folder: the library fails the write and stops downloading
// (upload mode). The engine pauses the torrent, says how much room is missing
// and, once the folder's file system has that room again, lets the loop
// resume it.
//
// Set by the loop (torrent thread), cleared by the player's pause or resume
// (window thread); guarded.
#pragma once

#include <cstdint>
#include <libtorrent/error_code.hpp>
#include <libtorrent/torrent_handle.hpp>
#include <mutex>
#include <string>

class CLogFile;

class DiskFull {
 public:
  explicit DiskFull(CLogFile& log) : log_(log) {}

  // Pauses the torrent when the failed operation comes from a full disk, or
  // the folder can no longer hold the rest of the download; true then.
  bool PauseIfFull(const lt::torrent_handle& torrent, const lt::error_code& error,
                   const std::string& savePath);

  enum class Check {
    kNotWaiting,  // no full disk (or the player took over meanwhile)
    kStillFull,   // paused on, with the room still needed updated
    kRoomBack,    // the rest fits again: the torrent may go on
  };
  // Once a cycle while paused for a full disk: is there room again?
  Check Recheck(const lt::torrent_handle& torrent, const std::string& savePath);

  // The player's pause, resume or the stop wins over resuming once there is room.
  void Clear();
  // Bytes still to free; 0 unless paused for a full disk.
  std::int64_t RoomNeeded() const;

 private:
  CLogFile& log_;
  mutable std::mutex mutex_;
  bool full_ = false;
  std::int64_t roomNeeded_ = 0;
};
