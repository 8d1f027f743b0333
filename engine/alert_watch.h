// Waiting for one answer of the library on a thread other than the alert loop,
// without taking any alert away from the loop: the library shows every alert
// to this session extension as it posts it, and the loop still pops and
// handles it later as usual.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <libtorrent/alert.hpp>
#include <libtorrent/extensions.hpp>
#include <mutex>

class AlertWatch : public lt::plugin {
 public:
  // Runs on the library's network thread for each alert posted while a wait
  // is on; true when it is the awaited one. It must copy what it needs (the
  // alert moves before the loop pops it) and call nothing of the session.
  using Match = std::function<bool(const lt::alert& alert)>;

  // Watches with match, then calls request (which makes the library answer,
  // so the answer cannot come before the watch), and waits for a match or
  // the deadline. True when the awaited alert came. One wait at a time;
  // another caller waits for it to end.
  bool Await(Match match, const std::function<void()>& request, std::chrono::milliseconds deadline);

  feature_flags_t implemented_features() override { return alert_feature; }
  void on_alert(const lt::alert* alert) override;

 private:
  std::mutex waiting_;  // one Await at a time
  std::mutex mutex_;
  std::condition_variable matched_;
  Match match_;
  bool done_ = false;
};
