#include "tests/support/dbus/private_bus.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "tests/support/command_output.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// The distribution's interpreter: it has python-dbusmock, whatever else is on PATH.
constexpr char kPython[] = "/usr/bin/python3";
constexpr auto kStartDeadline = std::chrono::seconds(20);

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted.push_back(c);
  }
  return quoted + "'";
}

bool WaitUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + kStartDeadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

Result<std::unique_ptr<PrivateBus>> PrivateBus::Start(const fs::path& folder,
                                                      const std::string& name) {
  std::unique_ptr<PrivateBus> bus(new PrivateBus());
  bus->folder_ = folder;
  const fs::path socket = folder / (name + ".sock");
  const fs::path config = folder / (name + "-bus.conf");
  bus->address_ = "unix:path=" + socket.string();
  std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                           "Configuration 1.0//EN\"\n"
                           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig>\n"
                           "  <type>session</type>\n"
                           "  <listen>unix:path="
                        << socket.string()
                        << "</listen>\n"
                           "  <auth>EXTERNAL</auth>\n"
                           "  <policy context=\"default\">\n"
                           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                           "    <allow eavesdrop=\"true\"/>\n"
                           "    <allow own=\"*\"/>\n"
                           "  </policy>\n"
                           "</busconfig>\n";
  Outcome started = bus->daemon_.Start(
      {"dbus-daemon", "--config-file=" + config.string(), "--nofork", "--nopidfile", "--nosyslog"},
      folder / (name + "-bus.log"));
  if (!started) return started;
  if (!WaitUntil([&] {
        return bus
            ->Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.GetId")
            .has_value();
      }))
    return Outcome::Error("dbus-daemon did not answer on " + bus->address_);
  return bus;
}

PrivateBus::~PrivateBus() {
  for (auto& helper : helpers_) helper.Stop();
  daemon_.Stop();
}

std::string PrivateBus::Env() const {
  return "env DBUS_SYSTEM_BUS_ADDRESS=" + Quote(address_) +
         " DBUS_SESSION_BUS_ADDRESS=" + Quote(address_) + " ";
}

std::optional<std::string> PrivateBus::Call(const std::string& destination, const std::string& path,
                                            const std::string& method,
                                            const std::vector<std::string>& arguments) const {
  std::string command = Env() + "gdbus call --session --timeout 10 --dest " + Quote(destination) +
                        " --object-path " + Quote(path) + " --method " + Quote(method);
  for (const auto& argument : arguments) command += " " + Quote(argument);
  return testing_support::CommandOutput(command + " 2>/dev/null");
}

bool PrivateBus::NameHasOwner(const std::string& name) const {
  auto out = Call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                  "org.freedesktop.DBus.NameHasOwner", {name});
  return out && out->find("true") != std::string::npos;
}

Outcome PrivateBus::StartMock(const std::string& templateName, const std::string& busName,
                              const fs::path& callLog) {
  swarm::ChildProcess mock;
  Outcome started = mock.Start(
      {"env", "DBUS_SYSTEM_BUS_ADDRESS=" + address_, "DBUS_SESSION_BUS_ADDRESS=" + address_,
       kPython, "-m", "dbusmock", "--template", templateName, "-l", callLog.string()},
      folder_ / (templateName + "-mock.out"));
  if (!started) return started;
  helpers_.push_back(std::move(mock));
  if (!WaitUntil([&] { return NameHasOwner(busName); }))
    return Outcome::Error(templateName + " mock did not take " + busName);
  return Outcome::Ok();
}

Outcome PrivateBus::StartMonitor(const std::string& interface, const fs::path& out) {
  // The monitor's own greeting proves that it listens.
  const std::string rule = "type='signal',interface='" + interface + "'";
  swarm::ChildProcess monitor;
  Outcome started = monitor.Start({"dbus-monitor", "--address", address_, rule}, out);
  if (!started) return started;
  helpers_.push_back(std::move(monitor));
  if (!WaitUntil([&] { return ReadAll(out).find("NameAcquired") != std::string::npos; }))
    return Outcome::Error("dbus-monitor did not start on " + address_);
  return Outcome::Ok();
}

std::vector<std::string> MockCalls(const fs::path& callLog, const std::string& method) {
  std::vector<std::string> calls;
  std::istringstream lines(ReadAll(callLog));
  std::string line;
  const std::string needle = " " + method + " ";
  while (std::getline(lines, line)) {
    if ((line + " ").find(needle) != std::string::npos) calls.push_back(line);
  }
  return calls;
}

std::vector<LauncherUpdate> LauncherUpdates(const std::string& monitor, const std::string& uri) {
  // dbus-monitor prints a signal's header line, then its arguments: the uri
  // string, then for each property a key string and a typed variant.
  std::vector<LauncherUpdate> updates;
  std::istringstream lines(monitor);
  std::string line;
  bool ours = false;
  LauncherUpdate update;
  std::string key;
  while (std::getline(lines, line)) {
    if (line.find("member=Update") != std::string::npos) {
      ours = false;
    } else if (line.find("string \"" + uri + "\"") != std::string::npos) {
      ours = true;
      update = {};
    } else if (!ours) {
      continue;
    } else if (auto at = line.find("string \""); at != std::string::npos) {
      key = line.substr(at + 8, line.find('"', at + 8) - at - 8);
    } else if (auto d = line.find("double "); d != std::string::npos && key == "progress") {
      update.progress = std::stod(line.substr(d + 7));
    } else if (auto b = line.find("boolean ");
               b != std::string::npos && key == "progress-visible") {
      update.visible = line.find("true", b) != std::string::npos;
      updates.push_back(update);
      ours = false;
    }
  }
  return updates;
}

}  // namespace testing_support
