#include "engine/alert_watch.h"

bool AlertWatch::Await(Match match, const std::function<void()>& request,
                       std::chrono::milliseconds deadline) {
  std::lock_guard<std::mutex> one(waiting_);
  std::unique_lock<std::mutex> lock(mutex_);
  match_ = std::move(match);
  done_ = false;
  lock.unlock();
  request();
  lock.lock();
  const bool done = matched_.wait_for(lock, deadline, [this] { return done_; });
  // Whatever comes later finds no watch: the caller's state is gone.
  match_ = nullptr;
  return done;
}

void AlertWatch::on_alert(const lt::alert* alert) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!match_ || done_ || !match_(*alert)) return;
  done_ = true;
  matched_.notify_all();
}
