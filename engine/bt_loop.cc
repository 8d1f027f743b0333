// The alert loop: it answers the library's alerts as they come (finish,
// errors, pauses, resume data) and every two seconds hands status to the
// window, saves resume data when due, watches a full disk and ends the session
// after a stop.
#include <chrono>
#include <libtorrent/alert_types.hpp>
#include <libtorrent/error_code.hpp>

#include "base/log/log_file.h"
#include "engine/alert_log.h"
#include "engine/bt.h"

namespace {

constexpr auto kCycle = std::chrono::seconds(2);
constexpr std::time_t kSaveInterval = 20;
constexpr std::time_t kStopGrace = 5;

// Ask only for data that changed since the last request: the library then
// answers with resume_data_not_modified instead of a copy of what we have,
// and a pause right after new pieces arrived still gets written.
constexpr lt::resume_data_flags_t kSaveFlags = lt::torrent_handle::only_if_modified;

void DecrementPending(std::uint16_t& pending) {
  if (pending > 0) --pending;
}

}  // namespace

void CBT::RunAlertLoop(StatusCallback callback, void* context) {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    // A stop that came before the loop started still ends it: the window may
    // close before the torrent thread is up.
    if (loopState_ != LoopState::kStopping) loopState_ = LoopState::kRunning;
  }
  using Clock = std::chrono::steady_clock;
  Clock::time_point tick = Clock::now() + kCycle;
  while (true) {
    // Wait for news only until this cycle's tick, and act on it at once.
    const Clock::time_point now = Clock::now();
    if (now < tick) session_->wait_for_alert(tick - now);
    std::vector<lt::alert*> alerts;
    session_->pop_alerts(&alerts);
    for (lt::alert* alert : alerts) HandleAlert(alert, callback, context);
    if (Clock::now() < tick) continue;
    // A long callback (the completion step) does not bring a burst of ticks.
    tick = std::max(tick + kCycle, Clock::now() + kCycle / 2);

    session_->post_torrent_updates(lt::status_flags_t::all());
    session_->post_session_stats();
    session_->post_dht_stats();
    WatchFullDisk(callback, context);

    lt::torrent_handle torrent = CurrentHandle();
    std::time_t seconds = std::time(nullptr);
    bool saveDue;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      saveDue = seconds - lastSaveTime_ > kSaveInterval;
    }
    if (saveDue && torrent.is_valid()) RequestSave(torrent, true);

    std::lock_guard<std::mutex> hold(mutex_);
    if (loopState_ == LoopState::kStopping && std::time(nullptr) - stopTime_ > kStopGrace &&
        pendingSaves_ == 0) {
      log_.Write("Break Session Loop\r\n");
      break;
    }
  }
  // The proxy is dropped at once; deleting the session later waits for its thread.
  session_->abort();
}

void CBT::RequestSave(const lt::torrent_handle& torrent, bool moveLastSaveTime) {
  std::lock_guard<std::mutex> hold(mutex_);
  ++pendingSaves_;
  if (moveLastSaveTime) lastSaveTime_ = std::time(nullptr);
  torrent.save_resume_data(kSaveFlags);
}

void CBT::HandleAlert(lt::alert* alert, StatusCallback callback, void* context) {
  if (auto* update = lt::alert_cast<lt::state_update_alert>(alert)) {
    // After a torrent error the window has been told; a later record would
    // make it look as if the download went on.
    if (!update->status.empty() && callback && !HasFailed())
      callback(&update->status.front(), context);
    return;
  }
  if (auto* finished = lt::alert_cast<lt::torrent_finished_alert>(alert)) {
    log_.Write("torrent_finished_alert\r\n");
    if (callback) callback(nullptr, context);
    RequestSave(finished->handle, true);
    return;
  }
  if (auto* saved = lt::alert_cast<lt::save_resume_data_alert>(alert)) {
    WriteResumeData(alert->message(), saved->params);
    return;
  }
  if (auto* failed = lt::alert_cast<lt::save_resume_data_failed_alert>(alert)) {
    // "Nothing changed" is the library's answer to our only-if-modified request:
    // a skipped save, not a failure.
    if (failed->error != lt::errors::resume_data_not_modified)
      log_.Write("%s", AlertLogLine(alert).c_str());
    std::lock_guard<std::mutex> hold(mutex_);
    DecrementPending(pendingSaves_);
    return;
  }
  if (auto* paused = lt::alert_cast<lt::torrent_paused_alert>(alert)) {
    log_.Write("torrent_paused_alert\r\n");
    paused->handle.flush_cache();
    std::lock_guard<std::mutex> hold(mutex_);
    if (!paused->handle.status(lt::status_flags_t::all()).is_finished) {
      ++pendingSaves_;
      paused->handle.save_resume_data(kSaveFlags);
    }
    return;
  }
  if (auto* error = lt::alert_cast<lt::torrent_error_alert>(alert)) {
    std::string message = alert->message();
    log_.Write("torrent_error_alert:(%s,%s)\r\n", error->filename(), message.c_str());
    if (PauseForFullDisk(error->handle, error->error)) return;
    ReportTorrentError(error->filename(), error->error.message(), context);
    return;
  }
  if (auto* error = lt::alert_cast<lt::file_error_alert>(alert)) {
    OnFileError(*error, context);
    return;
  }
  // The window's first status line should not wait for the next tick.
  if (lt::alert_cast<lt::add_torrent_alert>(alert) ||
      lt::alert_cast<lt::torrent_resumed_alert>(alert))
    session_->post_torrent_updates(lt::status_flags_t::all());
  std::string line = AlertLogLine(alert);
  if (!line.empty()) log_.Write("%s", line.c_str());
}

void CBT::WriteResumeData(const std::string& message, const lt::add_torrent_params& params) {
  std::string target;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    log_.Write("save_resume_data_alert(%s)\r\n", message.c_str());
    target = resumePath_;
  }
  // The writer syncs the data the file claims first; it lowers the count of
  // outstanding saves once done (OnResumeWritten).
  writer_->Write(target, params_.ti, params);
}

void CBT::OnResumeWritten(bool written, const std::string& note) {
  std::lock_guard<std::mutex> hold(mutex_);
  // A failed write is not reported to the window: the next save tries again.
  if (written)
    log_.Write("resume data written, %s\r\n", note.c_str());
  else if (!resumePath_.empty())
    log_.Write("resume data not written: %s\r\n", note.c_str());
  DecrementPending(pendingSaves_);
  lastSaveTime_ = std::time(nullptr);
}

void CBT::ReportTorrentError(const std::string& filename, const std::string& message,
                             void* context) {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    // One failing write usually brings a burst of errors; the first says why.
    // The loop goes on: the window still closes the usual way, and a resume
    // after the player has mended the cause continues the download.
    if (failed_) return;
    failed_ = true;
    errorFile_ = filename;
    errorMessage_ = message;
  }
  // Without this the window would keep showing its last status forever.
  if (errorCallback_) errorCallback_(filename.c_str(), message.c_str(), context);
}
