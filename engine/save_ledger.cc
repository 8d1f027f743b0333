#include "engine/save_ledger.h"

void SaveLedger::Requested(std::time_t now, bool movesLastSave) {
  std::lock_guard<std::mutex> hold(mutex_);
  ++pending_;
  if (movesLastSave) lastSave_ = now;
}

void SaveLedger::Dropped() {
  std::lock_guard<std::mutex> hold(mutex_);
  // An answer the loop did not count itself (a request of another part) may
  // come in; the count never wraps.
  if (pending_ > 0) --pending_;
}

void SaveLedger::Finished(std::time_t now) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (pending_ > 0) --pending_;
  lastSave_ = now;
}

bool SaveLedger::SaveDue(std::time_t now) const {
  std::lock_guard<std::mutex> hold(mutex_);
  return now - lastSave_ > kSaveInterval;
}

int SaveLedger::Pending() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return pending_;
}

void SaveLedger::LoopStarts() {
  std::lock_guard<std::mutex> hold(mutex_);
  if (state_ != LoopState::kStopping) state_ = LoopState::kRunning;
}

void SaveLedger::Stop(std::time_t now) {
  std::lock_guard<std::mutex> hold(mutex_);
  stopTime_ = now;
  state_ = LoopState::kStopping;
}

bool SaveLedger::LoopMayEnd(std::time_t now) const {
  std::lock_guard<std::mutex> hold(mutex_);
  return state_ == LoopState::kStopping && now - stopTime_ > kStopGrace && pending_ == 0;
}

LoopState SaveLedger::State() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return state_;
}
