// The one thread that talks to the statistics server. The threads that raise
// reports only queue them; the sender posts them one at a time in the order
// they were queued, so the server sees every report as it happened while the
// window and the torrent thread never wait for the network.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "report/post_form.h"

struct QueuedReport {
  std::string url;
  std::string body;
  PostLimits limits;
};

class ReportSender {
 public:
  // post does the network I/O of one report; it runs on the sender thread only.
  using Post = std::function<void(const QueuedReport&)>;

  explicit ReportSender(Post post);
  // Stops without waiting for anything still queued.
  ~ReportSender();
  ReportSender(const ReportSender&) = delete;
  ReportSender& operator=(const ReportSender&) = delete;

  // Queues report behind the ones before it; after Stop it is dropped.
  void Push(QueuedReport report);

  struct StopResult {
    // Reports that did not go out: still queued, or still being posted when
    // the drain time ran out.
    std::size_t dropped = 0;
    // The sender thread has ended; false when a post was still running, which
    // then ends on its own, after its time limit, without touching anything
    // of the caller's.
    bool ended = true;
  };
  // Gives the queued reports up to drain to go out, then drops the rest.
  StopResult Stop(std::chrono::milliseconds drain);

 private:
  struct State;
  static void Run(std::shared_ptr<State> state);

  std::shared_ptr<State> state_;
  std::thread thread_;
};
