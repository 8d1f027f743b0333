#include "engine/alert_loop.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <libtorrent/alert_types.hpp>
#include <libtorrent/error_code.hpp>
#include <vector>

#include "base/log/log_file.h"
#include "engine/alert_log.h"
#include "engine/disk_full.h"
#include "engine/error_latch.h"
#include "engine/resume_saves.h"
#include "engine/save_ledger.h"
#include "engine/torrent_job.h"
#include "engine/torrent_session.h"

namespace {

constexpr auto kCycle = std::chrono::seconds(2);

// Ask only for data that changed since the last request: the library then
// answers with resume_data_not_modified instead of a copy of what we have,
// and a pause right after new pieces arrived still gets written.
constexpr lt::resume_data_flags_t kSaveFlags = lt::torrent_handle::only_if_modified;

}  // namespace

void AlertLoop::Run(StatusCallback callback, void* context) {
  parts_.ledger.LoopStarts();
  using Clock = std::chrono::steady_clock;
  Clock::time_point tick = Clock::now() + kCycle;
  while (true) {
    // Wait for news only until this cycle's tick, and act on it at once.
    for (lt::alert* alert : parts_.session.WaitForAlerts(tick - Clock::now()))
      Handle(alert, callback, context);
    if (Clock::now() < tick) continue;
    // A long callback (the completion step) does not bring a burst of ticks.
    tick = std::max(tick + kCycle, Clock::now() + kCycle / 2);
    Tick(callback, context);
    if (parts_.ledger.LoopMayEnd(std::time(nullptr))) {
      parts_.log.Write("Break Session Loop\r\n");
      break;
    }
  }
  parts_.session.Abort();
}

void AlertLoop::Tick(StatusCallback callback, void* context) {
  parts_.session.PostStatus();
  parts_.session.EndQuickReconnect(std::chrono::steady_clock::now());
  WatchFullDisk(callback, context);
  const lt::torrent_handle torrent = parts_.job.Handle();
  if (parts_.ledger.SaveDue(std::time(nullptr)) && torrent.is_valid())
    parts_.saves.Request(torrent, kSaveFlags, true);
}

void AlertLoop::WatchFullDisk(StatusCallback callback, void* context) {
  const lt::torrent_handle torrent = parts_.job.Handle();
  switch (parts_.diskFull.Recheck(torrent, parts_.job.SavePath())) {
    case DiskFull::Check::kNotWaiting:
      return;
    case DiskFull::Check::kRoomBack:
      // Resumed already; the peers the pause dropped are called again at once.
      parts_.session.ReconnectAtOnce();
      return;
    case DiskFull::Check::kStillFull:
      // The paused torrent's status hardly changes, yet the room still needed
      // does as the player frees space: hand it on every cycle.
      if (callback && !parts_.errors.Failed()) {
        const lt::torrent_status status = torrent.status(lt::status_flags_t::all());
        callback(&status, context);
      }
      return;
  }
}

void AlertLoop::Handle(lt::alert* alert, StatusCallback callback, void* context) {
  if (auto* update = lt::alert_cast<lt::state_update_alert>(alert))
    return OnStatusUpdate(*update, callback, context);
  if (auto* finished = lt::alert_cast<lt::torrent_finished_alert>(alert))
    return OnFinished(*finished, callback, context);
  if (auto* saved = lt::alert_cast<lt::save_resume_data_alert>(alert))
    return parts_.saves.Write(alert->message(), parts_.job.Info(), saved->params);
  if (auto* failed = lt::alert_cast<lt::save_resume_data_failed_alert>(alert))
    return OnSaveFailed(*failed);
  if (auto* paused = lt::alert_cast<lt::torrent_paused_alert>(alert)) return OnPaused(*paused);
  if (auto* error = lt::alert_cast<lt::torrent_error_alert>(alert))
    return OnTorrentError(*error, context);
  if (auto* error = lt::alert_cast<lt::file_error_alert>(alert))
    return OnFileError(*error, context);
  // The window's first status line should not wait for the next tick.
  if (lt::alert_cast<lt::add_torrent_alert>(alert) ||
      lt::alert_cast<lt::torrent_resumed_alert>(alert))
    parts_.session.PostTorrentStatus();
  std::string line = AlertLogLine(alert);
  if (!line.empty()) parts_.log.Write("%s", line.c_str());
}

void AlertLoop::OnStatusUpdate(const lt::state_update_alert& alert, StatusCallback callback,
                               void* context) {
  // After a torrent error the window has been told; a later record would
  // make it look as if the download went on.
  if (!alert.status.empty() && callback && !parts_.errors.Failed())
    callback(&alert.status.front(), context);
}

void AlertLoop::OnFinished(const lt::torrent_finished_alert& alert, StatusCallback callback,
                           void* context) {
  parts_.log.Write("torrent_finished_alert\r\n");
  if (callback) callback(nullptr, context);
  parts_.saves.Request(alert.handle, kSaveFlags, true);
}

void AlertLoop::OnSaveFailed(const lt::save_resume_data_failed_alert& alert) {
  // "Nothing changed" is the library's answer to our only-if-modified request:
  // a skipped save, not a failure.
  if (alert.error != lt::errors::resume_data_not_modified)
    parts_.log.Write("%s", AlertLogLine(&alert).c_str());
  parts_.saves.Dropped();
}

void AlertLoop::OnPaused(const lt::torrent_paused_alert& alert) {
  parts_.log.Write("torrent_paused_alert\r\n");
  alert.handle.flush_cache();
  if (!alert.handle.status(lt::status_flags_t::all()).is_finished)
    parts_.saves.Request(alert.handle, kSaveFlags, false);
}

void AlertLoop::OnTorrentError(const lt::torrent_error_alert& alert, void* context) {
  const std::string message = alert.message();
  parts_.log.Write("torrent_error_alert:(%s,%s)\r\n", alert.filename(), message.c_str());
  if (parts_.diskFull.PauseIfFull(alert.handle, alert.error, parts_.job.SavePath())) return;
  ReportError(alert.filename(), alert.error.message(), context);
}

void AlertLoop::OnFileError(const lt::file_error_alert& alert, void* context) {
  parts_.log.Write("file_error_alert:(%s,%s)\r\n", alert.filename(), alert.message().c_str());
  if (parts_.diskFull.PauseIfFull(alert.handle, alert.error, parts_.job.SavePath())) return;
  // A missing folder or a lacking permission is not mended by waiting.
  ReportError(alert.filename(), alert.error.message(), context);
}

void AlertLoop::ReportError(const std::string& filename, const std::string& message,
                            void* context) {
  // The loop goes on: the window still closes the usual way, and a resume
  // after the player has mended the cause continues the download.
  if (!parts_.errors.Latch(filename, message)) return;
  // Without this the window would keep showing its last status forever.
  if (errorCallback_) errorCallback_(filename.c_str(), message.c_str(), context);
}
