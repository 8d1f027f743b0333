// The books of the alert loop: how many resume-data saves are outstanding,
// when the last one was asked for or written, and whether and since when the
// loop is asked to stop. The loop may end only once stopped for a grace
// period with no save outstanding, so every count and time changes here.
//
// Called from the window thread (stop, file moves), the torrent thread (the
// loop) and the resume writer's thread; one lock keeps the four together.
#pragma once

#include <cstdint>
#include <ctime>
#include <mutex>

#include "engine/bt_types.h"

class SaveLedger {
 public:
  // Seconds between the regular saves, and how long a stopped loop goes on
  // to let the last answers of the library come in.
  static constexpr std::time_t kSaveInterval = 20;
  static constexpr std::time_t kStopGrace = 5;

  // A save was asked for; a regular one (movesLastSave) also restarts the
  // wait for the next.
  void Requested(std::time_t now, bool movesLastSave);
  // The library answered that there was nothing to save.
  void Dropped();
  // The writer is done with one save, written or not: the next regular save
  // counts from now.
  void Finished(std::time_t now);
  bool SaveDue(std::time_t now) const;
  int Pending() const;

  // The loop starts running, unless a stop came first (the window may close
  // before the torrent thread is up).
  void LoopStarts();
  void Stop(std::time_t now);
  bool LoopMayEnd(std::time_t now) const;
  LoopState State() const;

 private:
  mutable std::mutex mutex_;
  std::uint16_t pending_ = 0;
  std::time_t lastSave_ = 0;
  std::time_t stopTime_ = 0;
  LoopState state_ = LoopState::kIdle;
};
