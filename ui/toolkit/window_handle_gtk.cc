#include <glib.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "ui/toolkit/window_handle.h"

namespace toolkit {
namespace detail {

struct WindowLink {
  std::mutex lock;
  std::condition_variable changed;
  bool alive = true;
  std::thread::id thread = std::this_thread::get_id();
  GMainContext* context = g_main_context_ref(g_main_context_default());
  ~WindowLink() { g_main_context_unref(context); }
};

std::shared_ptr<WindowLink> MakeWindowLink() {
  return std::make_shared<WindowLink>();
}

void KillWindowLink(WindowLink& link) {
  std::lock_guard guard(link.lock);
  link.alive = false;
  link.changed.notify_all();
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

gboolean RunCall(gpointer data) {
  Call& call = **static_cast<CallPtr*>(data);
  auto& link = *call.link;
  {
    std::lock_guard guard(link.lock);
    if (!link.alive) return G_SOURCE_REMOVE;
    call.started = true;
  }
  call.task();
  std::lock_guard guard(link.lock);
  call.done = true;
  link.changed.notify_all();
  return G_SOURCE_REMOVE;
}

void ReleaseCall(gpointer data) {
  delete static_cast<CallPtr*>(data);
}

// The source shares the call, so a sender that gave up may return while the
// source is still queued.
void Attach(const CallPtr& call) {
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, RunCall, new CallPtr(call), ReleaseCall);
  g_source_attach(source, call->link->context);
  g_source_unref(source);
}

}  // namespace

bool WindowHandle::Send(std::function<void()> task) const {
  if (!link_) return false;
  if (std::this_thread::get_id() == link_->thread) {
    {
      std::lock_guard guard(link_->lock);
      if (!link_->alive) return false;
    }
    task();
    return true;
  }
  {
    std::lock_guard guard(link_->lock);
    if (!link_->alive) return false;
  }
  auto call = std::make_shared<Call>(Call{link_, std::move(task)});
  Attach(call);
  std::unique_lock guard(link_->lock);
  // Wait for the task, or give up once the window is gone and the task has not
  // begun; a task that has begun is always waited for.
  link_->changed.wait(guard, [&] { return call->done || (!link_->alive && !call->started); });
  return call->done;
}

bool WindowHandle::Post(std::function<void()> task) const {
  if (!link_) return false;
  {
    std::lock_guard guard(link_->lock);
    if (!link_->alive) return false;
  }
  Attach(std::make_shared<Call>(Call{link_, std::move(task)}));
  return true;
}

bool WindowHandle::IsAlive() const {
  if (!link_) return false;
  std::lock_guard guard(link_->lock);
  return link_->alive;
}

}  // namespace toolkit
