#include "base/desktop/launcher_entry_gtk.h"

#include <gio/gio.h>

#include <utility>

namespace desktop {

namespace {

constexpr char kInterface[] = "com.canonical.Unity.LauncherEntry";
constexpr char kPathPrefix[] = "/com/canonical/unity/launcherentry/";

}  // namespace

LauncherEntry::LauncherEntry(const std::string& launcherFileName,
                             std::shared_ptr<BusLink> sessionBus)
    : appUri_("application://" + launcherFileName),
      objectPath_(kPathPrefix + std::to_string(g_str_hash(appUri_.c_str()))),
      bus_(std::move(sessionBus)) {}

void LauncherEntry::Publish(double progress, bool visible) {
  const std::string uri = appUri_;
  const std::string path = objectPath_;
  bus_->With([uri, path, progress, visible](GDBusConnection* connection) {
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&properties, "{sv}", "progress", g_variant_new_double(progress));
    g_variant_builder_add(&properties, "{sv}", "progress-visible", g_variant_new_boolean(visible));
    // A failed send means the bus is gone; the next update tries again.
    g_dbus_connection_emit_signal(connection, nullptr, path.c_str(), kInterface, "Update",
                                  g_variant_new("(sa{sv})", uri.c_str(), &properties), nullptr);
  });
}

}  // namespace desktop
