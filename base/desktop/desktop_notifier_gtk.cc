#include "base/desktop/desktop_notifier_gtk.h"

#include <gio/gio.h>

#include <utility>

namespace desktop {

namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kInterface[] = "org.freedesktop.Notifications";
constexpr char kDefaultAction[] = "default";
constexpr int kCallTimeoutMs = 10000;

}  // namespace

struct DesktopNotifier::Core {
  LogSink log;
  GDBusConnection* connection = nullptr;  // while subscribed
  guint subscription = 0;
  guint32 shownId = 0;
  std::function<void()> activated;
  bool failed = false;
};

namespace {

void OnActionInvoked(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                     GVariant* parameters, gpointer data) {
  auto& core = *static_cast<std::shared_ptr<DesktopNotifier::Core>*>(data);
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) return;
  guint32 id = 0;
  const gchar* action = nullptr;
  g_variant_get(parameters, "(u&s)", &id, &action);
  // The service tells every client about every click; only ours counts.
  if (id == 0 || id != core->shownId || g_strcmp0(action, kDefaultAction) != 0) return;
  if (core->activated) core->activated();
}

void DropCore(gpointer data) {
  delete static_cast<std::shared_ptr<DesktopNotifier::Core>*>(data);
}

void OnNotifyReply(GObject* source, GAsyncResult* result, gpointer data) {
  auto* held = static_cast<std::shared_ptr<DesktopNotifier::Core>*>(data);
  std::shared_ptr<DesktopNotifier::Core> core = std::move(*held);
  delete held;
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (!reply) {
    if (!core->failed && core->log) {
      core->log(std::string("no desktop notification: ") + (error ? error->message : "no answer"));
    }
    core->failed = true;
    if (error) g_error_free(error);
    return;
  }
  g_variant_get(reply, "(u)", &core->shownId);
  g_variant_unref(reply);
}

}  // namespace

DesktopNotifier::DesktopNotifier(std::shared_ptr<BusLink> sessionBus, LogSink log)
    : core_(std::make_shared<Core>()), bus_(std::move(sessionBus)) {
  core_->log = std::move(log);
}

DesktopNotifier::~DesktopNotifier() {
  // Late answers and clicks reach nobody: the window and the log may be gone.
  core_->activated = nullptr;
  core_->log = nullptr;
  if (core_->connection) {
    g_dbus_connection_signal_unsubscribe(core_->connection, core_->subscription);
    g_object_unref(core_->connection);
  }
}

void DesktopNotifier::Show(const NotificationText& text, std::function<void()> activated) {
  core_->activated = std::move(activated);
  std::shared_ptr<Core> core = core_;
  bus_->With([core, text](GDBusConnection* connection) {
    // Listen before asking, so a quick click is not missed.
    if (!core->connection) {
      core->connection = G_DBUS_CONNECTION(g_object_ref(connection));
      core->subscription = g_dbus_connection_signal_subscribe(
          connection, kService, kInterface, "ActionInvoked", kPath, nullptr,
          G_DBUS_SIGNAL_FLAGS_NONE, OnActionInvoked, new std::shared_ptr<Core>(core), DropCore);
    }
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    g_variant_builder_add(&actions, "s", kDefaultAction);
    g_variant_builder_add(&actions, "s", text.appName.c_str());
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_dbus_connection_call(
        connection, kService, kPath, kInterface, "Notify",
        g_variant_new("(susssasa{sv}i)", text.appName.c_str(), 0u, "", text.summary.c_str(),
                      text.body.c_str(), &actions, &hints, -1),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, OnNotifyReply,
        new std::shared_ptr<Core>(core));
  });
}

}  // namespace desktop
