// Send and post over the window thread's GLib main context: a task is an idle
// source there, so it runs wherever that thread iterates the context (the main
// loop, a modal loop, a message box).
#include <glib.h>

#include "ui/toolkit/window_calls.h"

namespace toolkit::detail {

struct WindowLink : LinkState {
  GMainContext* context = g_main_context_ref(g_main_context_default());
  ~WindowLink() { g_main_context_unref(context); }
};

std::shared_ptr<WindowLink> MakeWindowLink() {
  return std::make_shared<WindowLink>();
}

LinkState& StateOf(WindowLink& link) {
  return link;
}

namespace {

gboolean RunCallSource(gpointer data) {
  RunCall(**static_cast<CallPtr*>(data));
  return G_SOURCE_REMOVE;
}

void ReleaseCall(gpointer data) {
  delete static_cast<CallPtr*>(data);
}

}  // namespace

// The source shares the call, so a sender that gave up may return while the
// source is still queued.
bool QueueCall(const CallPtr& call) {
  WindowLink& link = *call->link;
  {
    std::lock_guard guard(link.lock);
    if (!link.alive) return false;
  }
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, RunCallSource, new CallPtr(call), ReleaseCall);
  g_source_attach(source, link.context);
  g_source_unref(source);
  return true;
}

}  // namespace toolkit::detail
