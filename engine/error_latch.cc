#include "engine/error_latch.h"

bool ErrorLatch::Latch(const std::string& filename, const std::string& message) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (error_) return false;
  error_ = TorrentError{filename, message};
  return true;
}

void ErrorLatch::Clear() {
  std::lock_guard<std::mutex> hold(mutex_);
  error_.reset();
}

std::optional<TorrentError> ErrorLatch::Get() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return error_;
}

bool ErrorLatch::Failed() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return error_.has_value();
}
