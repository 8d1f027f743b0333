#include "base/desktop/bus_link_gtk.h"

#include <gio/gio.h>

#include <utility>
#include <vector>

namespace desktop {

struct BusLink::Core {
  BusKind kind;
  LogSink log;
  GDBusConnection* connection = nullptr;
  bool asking = false;
  bool unreachable = false;
  bool gone = false;
  std::vector<std::pair<Action, Failure>> waiting;
};

namespace {

const char* NameOf(BusKind kind) {
  return kind == BusKind::kSystem ? "system" : "session";
}

void OnBusReady(GObject*, GAsyncResult* result, gpointer data) {
  auto* held = static_cast<std::shared_ptr<BusLink::Core>*>(data);
  std::shared_ptr<BusLink::Core> core = std::move(*held);
  delete held;
  GError* error = nullptr;
  GDBusConnection* connection = g_bus_get_finish(result, &error);
  if (core->gone) {
    if (connection) g_object_unref(connection);
    if (error) g_error_free(error);
    return;
  }
  core->asking = false;
  auto waiting = std::move(core->waiting);
  core->waiting.clear();
  if (!connection) {
    core->unreachable = true;
    if (core->log) {
      core->log(std::string("no ") + NameOf(core->kind) +
                " bus: " + (error ? error->message : "unknown error"));
    }
    if (error) g_error_free(error);
    for (auto& [action, failed] : waiting) {
      if (failed) failed();
    }
    return;
  }
  // The connection must not end the process when the bus goes away.
  g_dbus_connection_set_exit_on_close(connection, FALSE);
  core->connection = connection;
  for (auto& [action, failed] : waiting) action(connection);
}

}  // namespace

BusLink::BusLink(BusKind kind, LogSink log) : core_(std::make_shared<Core>()) {
  core_->kind = kind;
  core_->log = std::move(log);
}

BusLink::~BusLink() {
  core_->gone = true;
  core_->waiting.clear();
  // A request on its way is not cancelled: GIO shares it with every other
  // asker of the same bus, who would get the cancellation too.
  if (core_->connection) g_object_unref(core_->connection);
}

void BusLink::With(Action action, Failure failed) {
  if (core_->connection) {
    action(core_->connection);
    return;
  }
  if (core_->unreachable) {
    if (failed) failed();
    return;
  }
  core_->waiting.emplace_back(std::move(action), std::move(failed));
  if (core_->asking) return;
  core_->asking = true;
  g_bus_get(core_->kind == BusKind::kSystem ? G_BUS_TYPE_SYSTEM : G_BUS_TYPE_SESSION, nullptr,
            OnBusReady, new std::shared_ptr<Core>(core_));
}

}  // namespace desktop
