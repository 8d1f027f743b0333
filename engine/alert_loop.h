// The alert loop on the torrent thread: it answers the library's alerts as
// they come (finish, errors, pauses, resume data) and every two seconds hands
// status to the window, saves resume data when due, watches a full disk and
// ends the session after a stop.
#pragma once

#include <libtorrent/fwd.hpp>
#include <string>

#include "engine/bt_types.h"

class CLogFile;
class DiskFull;
class ErrorLatch;
class ResumeSaves;
class SaveLedger;
class TorrentJob;
class TorrentSession;

class AlertLoop {
 public:
  struct Parts {
    TorrentSession& session;
    TorrentJob& job;
    SaveLedger& ledger;
    ResumeSaves& saves;
    DiskFull& diskFull;
    ErrorLatch& errors;
    CLogFile& log;
  };
  explicit AlertLoop(const Parts& parts) : parts_(parts) {}

  // Set before Run.
  void SetErrorCallback(TorrentErrorCallback callback) { errorCallback_ = callback; }
  // Returns once stopped and every resume-data save written.
  void Run(StatusCallback callback, void* context);

 private:
  // One cycle's work besides the alerts: status, a due save, the full disk.
  void Tick(StatusCallback callback, void* context);
  void WatchFullDisk(StatusCallback callback, void* context);
  void Handle(lt::alert* alert, StatusCallback callback, void* context);
  void OnStatusUpdate(const lt::state_update_alert& alert, StatusCallback callback, void* context);
  void OnFinished(const lt::torrent_finished_alert& alert, StatusCallback callback, void* context);
  void OnSaveFailed(const lt::save_resume_data_failed_alert& alert);
  void OnPaused(const lt::torrent_paused_alert& alert);
  void OnTorrentError(const lt::torrent_error_alert& alert, void* context);
  void OnFileError(const lt::file_error_alert& alert, void* context);
  // Tells the window once per attempt; the loop goes on either way.
  void ReportError(const std::string& filename, const std::string& message, void* context);

  Parts parts_;
  TorrentErrorCallback errorCallback_ = nullptr;
};
