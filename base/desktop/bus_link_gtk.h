// One message bus (the system's or the session's) reached lazily and without
// blocking: the first request asks GIO for the connection in the background;
// requests made meanwhile wait for it. A bus that cannot be reached is told to
// the log once and every later request is dropped quietly.
//
// Everything runs on the thread whose default main context the program's loop
// turns (the window thread); callbacks come from that loop.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/desktop/desktop_session.h"

// GLib's own spelling of its connection type, declared here so that callers
// need not include gio.
typedef struct _GDBusConnection GDBusConnection;  // NOLINT(bugprone-reserved-identifier)

namespace desktop {

enum class BusKind { kSystem, kSession };

class BusLink {
 public:
  using Action = std::function<void(GDBusConnection* connection)>;
  using Failure = std::function<void()>;

  BusLink(BusKind kind, LogSink log);
  ~BusLink();
  BusLink(const BusLink&) = delete;
  BusLink& operator=(const BusLink&) = delete;

  // Runs action with the connection as soon as there is one; runs failed
  // instead when the bus cannot be reached. Neither runs after the link is gone.
  void With(Action action, Failure failed = nullptr);

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace desktop
