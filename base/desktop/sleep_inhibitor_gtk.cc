#include "base/desktop/sleep_inhibitor_gtk.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <utility>

namespace desktop {

namespace {

constexpr char kLogind[] = "org.freedesktop.login1";
constexpr char kManagerPath[] = "/org/freedesktop/login1";
constexpr char kManager[] = "org.freedesktop.login1.Manager";
// An answer that takes longer means logind is stuck; the download goes on.
constexpr int kCallTimeoutMs = 10000;

}  // namespace

struct SleepInhibitor::Core {
  std::string why;
  LogSink log;
  int fd = -1;
  bool wanted = false;
  bool asking = false;
  bool unavailable = false;

  void Log(const std::string& line) const {
    if (log) log(line);
  }
  void CloseLock() {
    if (fd < 0) return;
    close(fd);
    fd = -1;
    Log("sleep inhibitor released");
  }
};

namespace {

void OnInhibitReply(GObject* source, GAsyncResult* result, gpointer data) {
  auto* held = static_cast<std::shared_ptr<SleepInhibitor::Core>*>(data);
  std::shared_ptr<SleepInhibitor::Core> core = std::move(*held);
  delete held;
  core->asking = false;
  GUnixFDList* fds = nullptr;
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_with_unix_fd_list_finish(G_DBUS_CONNECTION(source), &fds,
                                                                    result, &error);
  if (!reply) {
    core->unavailable = true;
    core->Log(std::string("no sleep inhibitor: ") + (error ? error->message : "no answer"));
    if (error) g_error_free(error);
    return;
  }
  gint32 index = -1;
  g_variant_get(reply, "(h)", &index);
  g_variant_unref(reply);
  int fd = fds ? g_unix_fd_list_get(fds, index, &error) : -1;
  if (fds) g_object_unref(fds);
  if (fd < 0) {
    core->unavailable = true;
    core->Log(std::string("no sleep inhibitor: ") +
              (error ? error->message : "no lock in the answer"));
    if (error) g_error_free(error);
    return;
  }
  // Programs started later (the game, the crash reporter) must not keep it.
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  if (!core->wanted || core->fd >= 0) {
    close(fd);
    return;
  }
  core->fd = fd;
  core->Log("sleep inhibitor taken");
}

}  // namespace

SleepInhibitor::SleepInhibitor(std::string why, LogSink log)
    : core_(std::make_shared<Core>()), bus_(BusKind::kSystem, log) {
  core_->why = std::move(why);
  core_->log = std::move(log);
}

SleepInhibitor::~SleepInhibitor() {
  core_->wanted = false;
  core_->CloseLock();
  // An answer still on its way is let go without a word: whoever listened may be gone.
  core_->log = nullptr;
}

void SleepInhibitor::Hold(const std::string& who) {
  core_->wanted = true;
  if (core_->fd >= 0 || core_->asking || core_->unavailable) return;
  core_->asking = true;
  std::shared_ptr<Core> core = core_;
  bus_.With(
      [core, who](GDBusConnection* connection) {
        g_dbus_connection_call_with_unix_fd_list(
            connection, kLogind, kManagerPath, kManager, "Inhibit",
            g_variant_new("(ssss)", "sleep", who.c_str(), core->why.c_str(), "block"),
            G_VARIANT_TYPE("(h)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr,
            OnInhibitReply, new std::shared_ptr<Core>(core));
      },
      [core] {
        core->asking = false;
        core->unavailable = true;
      });
}

void SleepInhibitor::Release() {
  core_->wanted = false;
  core_->CloseLock();
}

bool SleepInhibitor::Held() const {
  return core_->fd >= 0;
}

}  // namespace desktop
