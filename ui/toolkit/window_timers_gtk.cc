// Window timers as GLib timeout sources, removed with the window.
#include "ui/toolkit/window_impl_gtk.h"

namespace toolkit {
namespace {

struct TimerRef {
  SkinWindow::Impl* impl;
  unsigned id;
};

gboolean Tick(gpointer data) {
  auto* ref = static_cast<TimerRef*>(data);
  auto it = ref->impl->timers.find(ref->id);
  if (it == ref->impl->timers.end()) return G_SOURCE_REMOVE;
  // A copy: the task may kill its timer or the window.
  auto task = it->second.task;
  task();
  return G_SOURCE_CONTINUE;
}

void FreeRef(gpointer data) {
  delete static_cast<TimerRef*>(data);
}

}  // namespace

bool SkinWindow::SetTimer(unsigned id, std::chrono::milliseconds period,
                          std::function<void()> task) {
  if (!impl_->window) return false;
  KillTimer(id);
  guint source = g_timeout_add_full(G_PRIORITY_DEFAULT,
                                    static_cast<guint>(std::max<long long>(1, period.count())),
                                    Tick, new TimerRef{impl_.get(), id}, FreeRef);
  impl_->timers[id] = Impl::Timer{source, std::move(task)};
  return true;
}

void SkinWindow::KillTimer(unsigned id) {
  auto it = impl_->timers.find(id);
  if (it == impl_->timers.end()) return;
  g_source_remove(it->second.source);
  impl_->timers.erase(it);
}

void SkinWindow::Impl::StopTimers() {
  for (auto& [id, timer] : timers) g_source_remove(timer.source);
  timers.clear();
}

}  // namespace toolkit
