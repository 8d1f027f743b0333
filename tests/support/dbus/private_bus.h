// A message bus of a test's own: dbus-daemon listening on a socket in the
// test's folder, so that neither the machine's system bus nor a desktop
// session is touched. Mock services (python-dbusmock templates) run on it
// with their method calls logged, and a monitor can record its signals.
// Everything started is stopped with the bus.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/core/outcome.h"
#include "tests/support/swarm/child_process.h"

namespace testing_support {

class PrivateBus {
 public:
  // A bus on <folder>/<name>.sock, answering before it is handed out.
  static Result<std::unique_ptr<PrivateBus>> Start(const std::filesystem::path& folder,
                                                   const std::string& name);
  ~PrivateBus();

  // The address for DBUS_SYSTEM_BUS_ADDRESS or DBUS_SESSION_BUS_ADDRESS.
  const std::string& Address() const { return address_; }

  // Runs a python-dbusmock template ("logind", "notification_daemon") on this
  // bus, its method calls logged to callLog; returns once its name is owned.
  Outcome StartMock(const std::string& templateName, const std::string& busName,
                    const std::filesystem::path& callLog);
  // Records every signal of interface on this bus into out, one dbus-monitor
  // line after another; returns once the monitor listens.
  Outcome StartMonitor(const std::string& interface, const std::filesystem::path& out);
  // `gdbus call` on this bus; its output, or nothing when the call failed.
  std::optional<std::string> Call(const std::string& destination, const std::string& path,
                                  const std::string& method,
                                  const std::vector<std::string>& arguments = {}) const;
  bool NameHasOwner(const std::string& name) const;

 private:
  PrivateBus() = default;
  std::string Env() const;

  std::filesystem::path folder_;
  std::string address_;
  swarm::ChildProcess daemon_;
  std::vector<swarm::ChildProcess> helpers_;
};

// The com.canonical.Unity.LauncherEntry Update signals for uri in a
// dbus-monitor record, in order.
struct LauncherUpdate {
  double progress = -1;
  bool visible = false;
  bool operator==(const LauncherUpdate&) const = default;
};
std::vector<LauncherUpdate> LauncherUpdates(const std::string& monitor, const std::string& uri);

// Lines of a dbusmock call log that record a call of method.
std::vector<std::string> MockCalls(const std::filesystem::path& callLog, const std::string& method);

}  // namespace testing_support
