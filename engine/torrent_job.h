// The one torrent: download.torrent loaded, the save path the player chose,
// the torrent added to the session (paused, whatever its resume data says),
// and its handle for pausing, resuming and asking its status.
//
// The torrent file and save path are set on the window thread before the
// torrent is added and only read afterwards; the handle is guarded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/torrent_handle.hpp>
#include <libtorrent/torrent_info.hpp>
#include <libtorrent/torrent_status.hpp>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/core/outcome.h"

class CLogFile;
class TorrentSession;

class TorrentJob {
 public:
  TorrentJob(TorrentSession& session, CLogFile& log) : session_(session), log_(log) {}

  // Reads download.torrent from the working folder; false when missing or damaged.
  bool Load();
  // Creates the folder (and those above it) and downloads there.
  void SetSavePath(const std::filesystem::path& folder);
  const std::string& SavePath() const { return params_.save_path; }
  std::shared_ptr<const lt::torrent_info> Info() const { return params_.ti; }

  // Adds the torrent paused; resumeData (null: none) restores what was done
  // unless it is unusable or of another torrent.
  Outcome Add(const std::vector<char>* resumeData);
  bool IsAdded() const;
  // Invalid until added.
  lt::torrent_handle Handle() const;
  bool IsPaused() const;
  // flags & 1: graceful (finishes the pieces under way).
  void Pause(int flags) const;
  lt::torrent_status Status(std::uint32_t flags) const;

 private:
  TorrentSession& session_;
  CLogFile& log_;
  lt::add_torrent_params params_;
  mutable std::mutex mutex_;
  lt::torrent_handle handle_;
  bool added_ = false;
};

// Takes the torrent out of an error or a full disk's upload mode and on.
void ContinueTorrent(const lt::torrent_handle& torrent);
