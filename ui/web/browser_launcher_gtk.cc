/*
 * Launches an address with GIO's default handler for its scheme; a failure becomes an Outcome
 * carrying GLib's message.
 */
#include <gio/gio.h>

#include <string>

#include "ui/web/browser_launcher.h"

Outcome LaunchDesktopBrowser(const std::string& address) {
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(address.c_str(), nullptr, &error)) return Outcome::Ok();
  Outcome failed = Outcome::Error(error ? error->message : "unknown error");
  g_clear_error(&error);
  return failed;
}
