// When a full disk pauses the download and when it may go on again, without
// the library or the file system: the engine's DiskFull feeds it what it
// sees. Resuming while nothing has changed only fails the next write again,
// so the download goes on only once the disk shows room (bytes for the rest,
// and files to put them in) and, where the disk cannot show it (a quota), on
// a slow retry; each resume that ends on a full disk again soon doubles the
// wait before the next.
//
// Not thread-safe: DiskFull guards it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "engine/bt_types.h"

// What a failed file operation said.
enum class WriteFailure {
  kOther,      // anything else (a missing file, a short read, a permission)
  kNoSpace,    // the file system is full (ENOSPC)
  kOverQuota,  // the user's quota is full (EDQUOT)
};

// Room on the download folder's file system; -1: not known (files: no limit).
struct RoomLeft {
  std::int64_t bytes = -1;
  std::int64_t files = -1;
};

// What the figures alone show about a disk: full or not, and how.
DiskShortage JudgeRoom(WriteFailure failure, std::int64_t left, const RoomLeft& room);

class ShortageWatch {
 public:
  using Clock = std::chrono::steady_clock;

  // The first wait after a pause for a disk that shows its room, and for one
  // that cannot (a quota); the longest wait the doubling reaches.
  static constexpr Clock::duration kFirstWait = std::chrono::seconds(2);
  static constexpr Clock::duration kFirstBlindWait = std::chrono::seconds(30);
  static constexpr Clock::duration kLongestWait = std::chrono::minutes(10);
  // A full disk this long after the last resume starts the waits afresh.
  static constexpr Clock::duration kCalm = std::chrono::minutes(5);

  // A failed file operation; left is what the download still has to write.
  // True when it comes from a full disk: the torrent is to be paused and
  // nothing reported. While waiting, every failure is taken as the rest of
  // the burst that followed the first.
  bool OnFailure(WriteFailure failure, std::int64_t left, const RoomLeft& room,
                 Clock::time_point now);

  enum class Step {
    kNotWaiting,  // no full disk, or the player took over
    kStillFull,   // paused on, with the figures updated
    kRoomBack,    // the download may go on
  };
  // Once a cycle while paused for a full disk.
  Step Recheck(std::int64_t left, const RoomLeft& room, Clock::time_point now);

  // The player paused or stopped: no full disk resumes the download, and a
  // failure that arrives late (queued before the pause) cannot undo that.
  void Hold();
  // The player resumed: a full disk is judged afresh, the waits start over.
  void Release();

  bool Waiting() const { return state_ == State::kWaiting; }
  bool Held() const { return state_ == State::kHeld; }
  // Empty unless waiting.
  DiskShortage Shortage() const;
  // How long this pause waits at least before a resume.
  Clock::duration Wait() const { return wait_; }

 private:
  enum class State { kIdle, kWaiting, kHeld };
  State state_ = State::kIdle;
  DiskShortage shortage_;
  Clock::duration wait_ = kFirstWait;
  Clock::time_point earliest_{};
  std::optional<Clock::time_point> lastResume_;
};
