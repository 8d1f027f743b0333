#include "report/report_sender.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include "base/system/thread_signal_stack.h"

// Shared with the thread, so that a thread left inside a post at Stop still
// finds its state when the post returns, whoever has gone by then.
struct ReportSender::State {
  explicit State(Post post) : post(std::move(post)) {}

  const Post post;
  std::mutex lock;
  std::condition_variable changed;
  std::deque<QueuedReport> queue;
  bool posting = false;
  bool stopping = false;
};

ReportSender::ReportSender(Post post) : state_(std::make_shared<State>(std::move(post))) {
  thread_ = std::thread(&ReportSender::Run, state_);
}

ReportSender::~ReportSender() {
  Stop(std::chrono::milliseconds(0));
}

void ReportSender::Push(QueuedReport report) {
  {
    std::lock_guard<std::mutex> guard(state_->lock);
    if (state_->stopping) return;
    state_->queue.push_back(std::move(report));
  }
  state_->changed.notify_all();
}

void ReportSender::Run(std::shared_ptr<State> state) {
  // A crash on this thread still reaches the crash handler with a stack to run on.
  ThreadSignalStack signalStack;
  std::unique_lock<std::mutex> guard(state->lock);
  while (true) {
    state->changed.wait(guard, [&] { return state->stopping || !state->queue.empty(); });
    if (state->stopping) return;
    QueuedReport report = std::move(state->queue.front());
    state->queue.pop_front();
    state->posting = true;
    guard.unlock();
    state->post(report);
    guard.lock();
    state->posting = false;
    state->changed.notify_all();
  }
}

ReportSender::StopResult ReportSender::Stop(std::chrono::milliseconds drain) {
  StopResult result;
  if (!thread_.joinable()) return result;
  {
    std::unique_lock<std::mutex> guard(state_->lock);
    state_->changed.wait_for(guard, drain,
                             [&] { return state_->queue.empty() && !state_->posting; });
    result.dropped = state_->queue.size() + (state_->posting ? 1 : 0);
    result.ended = !state_->posting;
    state_->queue.clear();
    state_->stopping = true;
  }
  state_->changed.notify_all();
  if (result.ended)
    thread_.join();
  else
    thread_.detach();
  return result;
}
