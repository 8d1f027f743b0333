#include "report/http_exchange_gtk.h"

#include <libsoup/soup.h>

#include <algorithm>

namespace {

struct Pending {
  GCancellable* cancellable = nullptr;
  bool connected = false;
  bool done = false;
  GBytes* body = nullptr;
  GError* error = nullptr;
};

void OnAnswer(GObject* session, GAsyncResult* result, gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  pending->body = soup_session_send_and_read_finish(SOUP_SESSION(session), result, &pending->error);
  pending->done = true;
}

void OnNetworkEvent(SoupMessage*, GSocketClientEvent event, GIOStream*, gpointer data) {
  if (event == G_SOCKET_CLIENT_COMPLETE) static_cast<Pending*>(data)->connected = true;
}

// libsoup's timeout covers socket I/O only, not the name lookup before it: a
// name service that never answers would hold the exchange until the total limit.
gboolean CancelUnlessConnected(gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  if (!pending->connected) g_cancellable_cancel(pending->cancellable);
  return G_SOURCE_REMOVE;
}

gboolean CancelAtDeadline(gpointer cancellable) {
  g_cancellable_cancel(G_CANCELLABLE(cancellable));
  return G_SOURCE_REMOVE;
}

GSource* AttachTimeout(GMainContext* context, std::chrono::milliseconds after, GSourceFunc call,
                       gpointer data) {
  GSource* source = g_timeout_source_new(static_cast<guint>(after.count()));
  g_source_set_callback(source, call, data, nullptr);
  g_source_attach(source, context);
  return source;
}

void DropSource(GSource* source) {
  g_source_destroy(source);
  g_source_unref(source);
}

}  // namespace

HttpAnswer ExchangeOnce(SoupMessage* message, const HttpLimits& limits) {
  HttpAnswer answer;
  if (message == nullptr) {
    answer.error = "not an HTTP address";
    return answer;
  }
  // The session and its sockets belong to this call's own context: the window
  // thread's main loop never runs any of it, and any thread may call this.
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  // libsoup counts its I/O timeout in whole seconds; the total limit below
  // keeps the finer bound.
  const auto ioSeconds =
      std::max<std::chrono::milliseconds::rep>(1, (limits.connect.count() + 999) / 1000);
  SoupSession* session =
      soup_session_new_with_options("timeout", static_cast<guint>(ioSeconds), nullptr);
  soup_message_add_flags(message, SOUP_MESSAGE_NO_REDIRECT);
  GCancellable* cancellable = g_cancellable_new();
  Pending pending;
  pending.cancellable = cancellable;
  const gulong networkEvents =
      g_signal_connect(message, "network-event", G_CALLBACK(OnNetworkEvent), &pending);
  GSource* connectDeadline =
      AttachTimeout(context, limits.connect, CancelUnlessConnected, &pending);
  GSource* deadline = AttachTimeout(context, limits.total, CancelAtDeadline, cancellable);

  soup_session_send_and_read_async(session, message, G_PRIORITY_DEFAULT, cancellable, OnAnswer,
                                   &pending);
  while (!pending.done) g_main_context_iteration(context, TRUE);

  if (pending.body != nullptr) {
    answer.arrived = true;
    answer.status = soup_message_get_status(message);
    gsize size = 0;
    const auto* bytes = static_cast<const char*>(g_bytes_get_data(pending.body, &size));
    constexpr gsize kKeptBody = 4096;
    if (bytes != nullptr) answer.body.assign(bytes, std::min(size, kKeptBody));
    g_bytes_unref(pending.body);
  } else {
    answer.error = pending.error != nullptr ? pending.error->message : "no answer";
  }
  if (pending.error != nullptr) g_error_free(pending.error);

  DropSource(connectDeadline);
  DropSource(deadline);
  soup_session_abort(session);
  g_signal_handler_disconnect(message, networkEvents);
  g_object_unref(session);
  g_object_unref(cancellable);
  // What the session left queued on the context ends here, with the context.
  while (g_main_context_pending(context)) g_main_context_iteration(context, FALSE);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  return answer;
}
