// CBT: the downloader's torrent engine. One session, one torrent (the game
// described by download.torrent in the working folder), its resume data, and
// the alert loop that feeds status to the window.
//
// Threads: the window thread calls everything except RunAlertLoop, which runs
// on the torrent thread together with the callbacks it makes. The read
// operations GetTotalSize, IsPaused, GetTorrentName and GetTorrentInfo may also
// be called from inside the callbacks.
//
// The class is the engine's face; the work is done by the parts of its
// private Impl (bt_impl.h), one concern each.
#pragma once

#include <cstdint>
#include <filesystem>
#include <libtorrent/settings_pack.hpp>
#include <libtorrent/torrent_info.hpp>
#include <libtorrent/torrent_status.hpp>
#include <memory>
#include <optional>
#include <string>

#include "base/core/outcome.h"
#include "engine/bt_types.h"
#include "engine/engine_settings.h"
#include "engine/storage_sync.h"

class CLogFile;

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
  // DeleteResumeData (always true) cannot fail. Paths are UTF-8.
  [[nodiscard]] int LoadTorrent();
  void SetResumeFolder(const std::filesystem::path& folder);
  int SetSavePath(const std::filesystem::path& folder);
  std::shared_ptr<const lt::torrent_info> GetTorrentInfo() const;
  // The torrent's name (UTF-8); empty without a torrent.
  std::string GetTorrentName() const;
  std::int64_t GetTotalSize() const;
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
  // Why the torrent stopped, while it stands stopped on an error.
  std::optional<TorrentError> GetTorrentError() const;
  // Bytes the download folder still has to free before the download can go
  // on; 0 unless the engine paused the download because the rest does not fit.
  std::int64_t GetRoomNeeded() const;
  // Why the engine paused the download for a full disk: bytes still needed,
  // no more files to be made, or a quota; kNone unless it did.
  DiskShortage GetDiskShortage() const;

  // Observers for tools and tests.
  LoopState GetLoopState() const;
  int GetPendingSaves() const;
  // The one name of the resume-data file (set by SetResumeFolder): presence,
  // deletion, loading and every save use it. Empty without a torrent.
  std::string GetResumePath() const;
  int GetListenPort() const;
  lt::settings_pack GetSessionSettings() const;
  // Replaces how downloaded files are synced before resume data is written.
  void SetStorageSync(StorageSync sync);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
