#include "engine/shortage_watch.h"

#include <algorithm>

DiskShortage JudgeRoom(WriteFailure failure, std::int64_t left, const RoomLeft& room) {
  // No free inode is a full disk whatever the bytes say; the failures it
  // brings are of all kinds (a file that could not be made reads as missing).
  if (room.files == 0) return {DiskShortageKind::kNoFreeFiles, 0};
  // The rest does not fit: a write cut short by the full disk shows up later
  // as a read past a file's end, which is no ENOSPC.
  if (room.bytes >= 0 && left > room.bytes) return {DiskShortageKind::kBytes, left - room.bytes};
  // Refused although the file system shows room: the user's quota, or a limit
  // like it that no figure here shows.
  if (failure != WriteFailure::kOther) return {DiskShortageKind::kQuota, 0};
  return {};
}

bool ShortageWatch::OnFailure(WriteFailure failure, std::int64_t left, const RoomLeft& room,
                              Clock::time_point now) {
  const DiskShortage judged = JudgeRoom(failure, left, room);
  if (state_ == State::kHeld) return judged.kind != DiskShortageKind::kNone;
  if (state_ == State::kWaiting) {
    if (judged.kind != DiskShortageKind::kNone) shortage_ = judged;
    return true;
  }
  if (judged.kind == DiskShortageKind::kNone) return false;
  state_ = State::kWaiting;
  shortage_ = judged;
  const Clock::duration first =
      judged.kind == DiskShortageKind::kQuota ? kFirstBlindWait : kFirstWait;
  // Full again soon after a resume: that resume was too early.
  if (lastResume_ && now - *lastResume_ < kCalm)
    wait_ = std::min<Clock::duration>(std::max(wait_ * 2, first), kLongestWait);
  else
    wait_ = first;
  earliest_ = now + wait_;
  return true;
}

ShortageWatch::Step ShortageWatch::Recheck(std::int64_t left, const RoomLeft& room,
                                           Clock::time_point now) {
  if (state_ != State::kWaiting) return Step::kNotWaiting;
  const DiskShortage judged = JudgeRoom(WriteFailure::kOther, left, room);
  // A quota shows in no figure; what the figures do show wins.
  if (judged.kind != DiskShortageKind::kNone) {
    shortage_ = judged;
    return Step::kStillFull;
  }
  // Bytes and files show their room; a quota is only retried.
  if (now < earliest_) return Step::kStillFull;
  state_ = State::kIdle;
  shortage_ = {};
  lastResume_ = now;
  return Step::kRoomBack;
}

void ShortageWatch::Hold() {
  state_ = State::kHeld;
  shortage_ = {};
}

void ShortageWatch::Release() {
  state_ = State::kIdle;
  shortage_ = {};
  wait_ = kFirstWait;
  lastResume_.reset();
}

DiskShortage ShortageWatch::Shortage() const {
  return state_ == State::kWaiting ? shortage_ : DiskShortage{};
}
