// One offer at a time: the run started after a crash and the one the next start
// of the program makes can overlap, and must not send a report twice. The lock
// is a file in the report folder and goes with the process however it ends.
#pragma once

#include <filesystem>

#include "base/core/native_handle.h"

class OfferLock {
 public:
  explicit OfferLock(const std::filesystem::path& folder);
  ~OfferLock();
  OfferLock(const OfferLock&) = delete;
  OfferLock& operator=(const OfferLock&) = delete;

  bool Held() const { return held_; }

 private:
  NativeHandle file_ = kNoNativeHandle;
  bool held_ = false;
};
