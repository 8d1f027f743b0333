// Send and post over the window's message queue. A task is a heap closure in
// a private message to the window: the window thread runs it wherever it
// dispatches messages (the main loop, a modal loop, a message box, a move
// drag). Senders wait on the link, not in SendMessage, so a window thread that
// destroys its window without pumping (as at shutdown) releases them at once.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "ui/toolkit/message_words_win32.h"
#include "ui/toolkit/window_link_win32.h"
#include "ui/toolkit/window_messages_win32.h"

namespace toolkit {
namespace detail {

struct WindowLink {
  std::mutex lock;
  std::condition_variable changed;
  bool alive = true;
  std::thread::id thread = std::this_thread::get_id();
  HWND window = nullptr;
};

std::shared_ptr<WindowLink> MakeWindowLink() {
  return std::make_shared<WindowLink>();
}

void KillWindowLink(WindowLink& link) {
  std::lock_guard guard(link.lock);
  link.alive = false;
  link.changed.notify_all();
}

void BindWindowLink(WindowLink& link, HWND window) {
  std::lock_guard guard(link.lock);
  link.window = window;
}

}  // namespace detail

namespace {

struct Call {
  std::shared_ptr<detail::WindowLink> link;
  std::function<void()> task;
  bool started = false;
  bool done = false;
};
using CallPtr = std::shared_ptr<Call>;

// Posting happens under the link's lock, so a task is either queued before
// the link dies (and then freed by DropPostedTasks) or refused.
bool Queue(const CallPtr& call) {
  auto& link = *call->link;
  std::lock_guard guard(link.lock);
  if (!link.alive || !link.window) return false;
  auto* holder = new CallPtr(call);
  if (!PostMessageW(link.window, kTaskMessage, 0, reinterpret_cast<LPARAM>(holder))) {
    delete holder;
    return false;
  }
  return true;
}

}  // namespace

namespace detail {

void RunPostedTask(LPARAM task) {
  std::unique_ptr<CallPtr> holder(FromWord<CallPtr*>(task));
  Call& call = **holder;
  auto& link = *call.link;
  {
    std::lock_guard guard(link.lock);
    if (!link.alive) return;
    call.started = true;
  }
  call.task();
  std::lock_guard guard(link.lock);
  call.done = true;
  link.changed.notify_all();
}

void DropPostedTasks(HWND window) {
  MSG message;
  while (PeekMessageW(&message, window, kTaskMessage, kTaskMessage, PM_REMOVE)) {
    delete FromWord<CallPtr*>(message.lParam);
  }
}

}  // namespace detail

bool WindowHandle::Send(std::function<void()> task) const {
  if (!link_) return false;
  {
    std::lock_guard guard(link_->lock);
    if (!link_->alive) return false;
  }
  if (std::this_thread::get_id() == link_->thread) {
    task();
    return true;
  }
  auto call = std::make_shared<Call>(Call{link_, std::move(task)});
  if (!Queue(call)) return false;
  std::unique_lock guard(link_->lock);
  // Wait for the task, or give up once the window is gone and the task has not
  // begun; a task that has begun is always waited for.
  link_->changed.wait(guard, [&] { return call->done || (!link_->alive && !call->started); });
  return call->done;
}

bool WindowHandle::Post(std::function<void()> task) const {
  if (!link_) return false;
  return Queue(std::make_shared<Call>(Call{link_, std::move(task)}));
}

bool WindowHandle::IsAlive() const {
  if (!link_) return false;
  std::lock_guard guard(link_->lock);
  return link_->alive;
}

}  // namespace toolkit
