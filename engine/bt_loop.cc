// The alert loop: every two seconds take the library's alerts, log them, hand
// status to the window, save resume data, and end the session after a stop.
#include <chrono>
#include <libtorrent/alert_types.hpp>
#include <libtorrent/error_code.hpp>
#include <libtorrent/write_resume_data.hpp>
#include <thread>

#include "alert_log.h"
#include "bt.h"
#include "log_file.h"
#include "resume_file.h"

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
  while (true) {
    std::vector<lt::alert*> alerts;
    session_->pop_alerts(&alerts);
    for (lt::alert* alert : alerts) HandleAlert(alert, callback, context);

    std::this_thread::sleep_for(kCycle);
    session_->post_torrent_updates(lt::status_flags_t::all());
    session_->post_session_stats();
    session_->post_dht_stats();

    lt::torrent_handle torrent = CurrentHandle();
    std::time_t now = std::time(nullptr);
    bool saveDue;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      saveDue = now - lastSaveTime_ > kSaveInterval;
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
    ReportTorrentError(error->filename(), error->error.message(), context);
    return;
  }
  std::string line = AlertLogLine(alert);
  if (!line.empty()) log_.Write("%s", line.c_str());
}

void CBT::WriteResumeData(const std::string& message, const lt::add_torrent_params& params) {
  std::lock_guard<std::mutex> hold(mutex_);
  log_.Write("save_resume_data_alert(%s)\r\n", message.c_str());
  if (!resumePath_.empty()) {
    // A failed write is not reported: the next save tries again.
    ReplaceFileAtomically(resumePath_, lt::write_resume_data_buf(params));
  }
  DecrementPending(pendingSaves_);
  lastSaveTime_ = std::time(nullptr);
}

void CBT::ReportTorrentError(const std::string& filename, const std::string& message,
                             void* context) {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    loopState_ = LoopState::kStopping;
    // One failing write usually brings a burst of errors; the first says why.
    if (failed_) return;
    failed_ = true;
    errorFile_ = filename;
    errorMessage_ = message;
  }
  // Without this the window would keep showing its last status forever.
  if (errorCallback_) errorCallback_(filename.c_str(), message.c_str(), context);
}
