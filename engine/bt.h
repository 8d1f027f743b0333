// CBT: the downloader's torrent engine. One session, one torrent (the game
// described by download.torrent in the working folder), its resume data, and
// the alert loop that feeds status to the window.
//
// Threads: the window thread calls everything except RunAlertLoop, which runs
// on the torrent thread together with the callbacks it makes. The read
// operations GetTotalSize, IsPaused, GetTorrentName and GetTorrentInfo may also
// be called from inside the callbacks.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/fwd.hpp>
#include <libtorrent/session.hpp>
#include <libtorrent/settings_pack.hpp>
#include <libtorrent/torrent_handle.hpp>
#include <libtorrent/torrent_info.hpp>
#include <libtorrent/torrent_status.hpp>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/outcome.h"
#include "engine/engine_settings.h"
#include "engine/resume_writer.h"

class AlertWatch;
class CLogFile;

// A status update, or null once the download has finished. The record is valid
// only during the call.
using StatusCallback = void (*)(const lt::torrent_status* status, void* context);
// The torrent stopped on an error (for instance a save path it cannot write);
// no status follows until CBT::Resume. Both texts are UTF-8 and valid only
// during the call. A full disk is no error: see CBT::GetRoomNeeded.
using TorrentErrorCallback = void (*)(const char* filename, const char* message, void* context);

enum class LoopState : int { kIdle = 0, kRunning = 1, kStopping = 2 };

// What became of a file the completion step asked the engine to move.
enum class FileMoveResult {
  kMoved,         // moved, and the resume data that records it written
  kNotInTorrent,  // the torrent has no file there (any more): nothing to move
  kFailed,        // the torrent's file is still there
};

// Name of the torrent file in the working folder.
inline constexpr char kTorrentFileName[] = "download.torrent";

class CBT {
 public:
  // The build's network profile, logging to the process log.
  CBT();
  // A chosen profile; a null log means the process log.
  explicit CBT(const EngineConfig& config, CLogFile* log = nullptr);
  ~CBT();
  CBT(const CBT&) = delete;
  CBT& operator=(const CBT&) = delete;

  // Session set-up and rate limits (bytes per second, 0 = unlimited).
  void AddDhtRouter(const char* host, int port);
  int GetDownloadLimit();
  void SetDownloadLimit(int bytesPerSecond);
  int GetUploadLimit();
  void SetUploadLimit(int bytesPerSecond);

  // The torrent job. LoadTorrent and LoadResumeData answer 1 done, 0 not, as
  // the window has always read them; SetSavePath (always 1) and
  // DeleteResumeData (always true) cannot fail.
  [[nodiscard]] int LoadTorrent();
  void SetResumeFolder(std::wstring_view folder);
  int SetSavePath(std::wstring_view folder);
  std::shared_ptr<const lt::torrent_info> GetTorrentInfo() const;
  int GetTorrentName(wchar_t* buffer, int capacity) const;
  std::int64_t GetTotalSize() const;
  // Writes 40 lower-case hex digits, no terminator; nothing without a torrent.
  void GetInfoHash(wchar_t* buffer) const;
  [[nodiscard]] int LoadResumeData();
  bool HasResumeData() const;
  bool DeleteResumeData();
  // A failure when the library refused the torrent, with its reason; IsAdded
  // then stays 0.
  Outcome AddTorrent(int withResumeData);
  int IsAdded() const;
  bool IsPaused();
  void Pause(int flags);
  void Resume();
  void Stop();
  // Moves the file the added torrent has at path (its path in the torrent,
  // '/'-separated, the torrent's name first) to newPath (the same form)
  // through the library, so that the torrent goes on finding its data there,
  // and writes the resume data that records the move before it returns. For
  // the completion step: may be called from inside the status callback; waits
  // for the library's answers.
  [[nodiscard]] FileMoveResult MoveTorrentFile(const std::string& path, const std::string& newPath);

  // The alert loop; returns once stopped and every resume-data save written.
  // It acts on alerts as they arrive and hands status every two seconds.
  void RunAlertLoop(StatusCallback callback, void* context);
  // Set before RunAlertLoop; called on the torrent thread with the loop's context.
  void SetErrorCallback(TorrentErrorCallback callback);
  lt::torrent_status GetStatus(lt::torrent_status* out, std::uint32_t flags);
  // Whether the torrent stopped on an error, and which (UTF-8 texts).
  bool GetTorrentError(std::string* filename, std::string* message) const;
  // Bytes the download folder still has to free before the download can go
  // on; 0 unless the engine paused the download for a full disk.
  std::int64_t GetRoomNeeded() const;

  // Observers for tools and tests.
  LoopState GetLoopState() const;
  int GetPendingSaves() const;
  // The one name of the resume-data file (set by SetResumeFolder): presence,
  // deletion, loading and every save use it. Empty without a torrent.
  const std::string& GetResumePath() const { return resumePath_; }
  int GetListenPort() const;
  lt::settings_pack GetSessionSettings() const { return session_->get_settings(); }
  // Replaces how downloaded files are synced before resume data is written.
  void SetStorageSync(StorageSync sync);

 private:
  void HandleAlert(lt::alert* alert, StatusCallback callback, void* context);
  void WriteResumeData(const std::string& message, const lt::add_torrent_params& params);
  void OnResumeWritten(bool written, const std::string& note);
  void OnFileError(const lt::file_error_alert& alert, void* context);
  // Pauses the torrent when a failed file operation comes from a full disk.
  bool PauseForFullDisk(const lt::torrent_handle& torrent, const lt::error_code& error);
  void WatchFullDisk(StatusCallback callback, void* context);
  std::int64_t RoomNeeded(const lt::torrent_handle& torrent) const;
  // Takes the torrent out of an error or a full disk's upload mode and on.
  void ContinueTorrent(const lt::torrent_handle& torrent);
  void RequestSave(const lt::torrent_handle& torrent, bool moveLastSaveTime);
  void ReportTorrentError(const std::string& filename, const std::string& message, void* context);
  lt::torrent_handle CurrentHandle() const;
  bool HasFailed() const { return GetTorrentError(nullptr, nullptr); }

  lt::settings_pack settings_;
  // Lets MoveTorrentFile see the library's answers while the loop waits for it.
  std::shared_ptr<AlertWatch> alertWatch_;
  std::unique_ptr<lt::session> session_;
  lt::torrent_handle handle_;
  lt::add_torrent_params params_;
  std::vector<char> resumeData_;
  int resumeMode_ = 0;
  int added_ = 0;
  mutable std::mutex mutex_;
  std::string resumePath_;
  std::time_t lastSaveTime_ = 0;
  std::time_t stopTime_ = 0;
  LoopState loopState_ = LoopState::kIdle;
  std::uint16_t pendingSaves_ = 0;

  CLogFile& log_;
  TorrentErrorCallback errorCallback_ = nullptr;
  bool failed_ = false;
  std::string errorFile_;
  std::string errorMessage_;
  // Paused by the engine for a full disk, and the room still missing.
  bool diskFull_ = false;
  std::int64_t roomNeeded_ = 0;

  // Last: its thread reports into the fields above until it has ended.
  std::unique_ptr<ResumeWriter> writer_;
};
