#include "ui/toolkit/window_handle.h"

#include "ui/toolkit/window_calls.h"

namespace toolkit {
namespace detail {

void RunCall(Call& call) {
  LinkState& state = StateOf(*call.link);
  {
    std::lock_guard guard(state.lock);
    if (!state.alive) return;
    call.started = true;
  }
  call.task();
  std::lock_guard guard(state.lock);
  call.done = true;
  state.changed.notify_all();
}

// Wakes every waiting sender: it gives up unless its task has begun.
void KillWindowLink(WindowLink& link) {
  LinkState& state = StateOf(link);
  std::lock_guard guard(state.lock);
  state.alive = false;
  state.changed.notify_all();
}

}  // namespace detail

bool WindowHandle::Send(std::function<void()> task) const {
  if (!link_) return false;
  detail::LinkState& state = detail::StateOf(*link_);
  {
    std::lock_guard guard(state.lock);
    if (!state.alive) return false;
  }
  if (std::this_thread::get_id() == state.thread) {
    task();
    return true;
  }
  auto call = std::make_shared<detail::Call>(detail::Call{link_, std::move(task)});
  if (!detail::QueueCall(call)) return false;
  std::unique_lock guard(state.lock);
  // Wait for the task, or give up once the window is gone and the task has not
  // begun; a task that has begun is always waited for.
  state.changed.wait(guard, [&] { return call->done || (!state.alive && !call->started); });
  return call->done;
}

bool WindowHandle::Post(std::function<void()> task) const {
  if (!link_) return false;
  return detail::QueueCall(std::make_shared<detail::Call>(detail::Call{link_, std::move(task)}));
}

bool WindowHandle::IsAlive() const {
  if (!link_) return false;
  detail::LinkState& state = detail::StateOf(*link_);
  std::lock_guard guard(state.lock);
  return state.alive;
}

}  // namespace toolkit
