// The platform-free half of WindowHandle (internal to the toolkit): the
// link's state, the task a sender hands over, and how the sender waits for it.
// Each platform's link extends LinkState with what its queue needs, and says
// how a task reaches the window thread.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "ui/toolkit/window_handle.h"

namespace toolkit::detail {

struct LinkState {
  std::mutex lock;
  std::condition_variable changed;
  bool alive = true;
  std::thread::id thread = std::this_thread::get_id();
};

struct Call {
  std::shared_ptr<WindowLink> link;
  std::function<void()> task;
  bool started = false;
  bool done = false;
};
using CallPtr = std::shared_ptr<Call>;

// The platform's part: the shared state of its link, and the queueing of a
// call for the window thread (false when the window is gone).
LinkState& StateOf(WindowLink& link);
bool QueueCall(const CallPtr& call);

// On the window thread: runs the task unless the window went before it could
// start, and wakes the sender.
void RunCall(Call& call);

}  // namespace toolkit::detail
