#include "base/desktop/bounded_call_gtk.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace desktop {

namespace {

// Shared by the caller and the thread: whichever lets go last frees it.
struct Call {
  Call() : cancellable(g_cancellable_new()) {}
  ~Call() { g_object_unref(cancellable); }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  GCancellable* cancellable;
  std::mutex lock;
  std::condition_variable finished;
  std::optional<Outcome> outcome;
};

}  // namespace

Outcome RunBounded(std::function<Outcome(GCancellable*)> work, std::chrono::milliseconds wait,
                   const std::string& what) {
  auto call = std::make_shared<Call>();
  try {
    std::thread([call, work = std::move(work)] {
      Outcome outcome = work(call->cancellable);
      {
        std::lock_guard<std::mutex> hold(call->lock);
        call->outcome = std::move(outcome);
      }
      call->finished.notify_all();
    }).detach();
  } catch (const std::system_error& error) {
    return Outcome::Error(what + ": no thread to run it on: " + error.what());
  }
  std::unique_lock<std::mutex> hold(call->lock);
  if (!call->finished.wait_for(hold, wait, [&] { return call->outcome.has_value(); })) {
    g_cancellable_cancel(call->cancellable);
    return Outcome::Error(what + ": no answer within " + std::to_string(wait.count()) + " ms");
  }
  return *call->outcome;
}

}  // namespace desktop
