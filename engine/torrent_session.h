// The library's session as the engine uses it: built from the profile's
// settings, with the alert watch that lets a caller wait for one answer, the
// DHT routers and the session-wide rate limits.
#pragma once

#include <chrono>
#include <libtorrent/fwd.hpp>
#include <libtorrent/settings_pack.hpp>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/engine_settings.h"

class AlertWatch;

class TorrentSession {
 public:
  explicit TorrentSession(const EngineConfig& config);
  ~TorrentSession();
  TorrentSession(const TorrentSession&) = delete;
  TorrentSession& operator=(const TorrentSession&) = delete;

  lt::session& Session() { return *session_; }
  AlertWatch& Watch() { return *alertWatch_; }

  // Routers are bootstrap-only nodes; the library keeps them in a setting.
  void AddDhtRouter(const char* host, int port);
  void SetDownloadLimit(int bytesPerSecond);
  void SetUploadLimit(int bytesPerSecond);
  lt::settings_pack Settings() const;
  int ListenPort() const;

  // A pause drops every peer, and the library calls a peer it was connected
  // to only a minute later: against a small swarm the resume would stall that
  // long. This lets it call them again at once for a short while (on the
  // window thread or the torrent thread); EndQuickReconnect, called every
  // cycle, restores the library's wait once the while is over.
  void ReconnectAtOnce();
  void EndQuickReconnect(std::chrono::steady_clock::time_point now);

  // Waits up to timeout for alerts and takes those there are.
  std::vector<lt::alert*> WaitForAlerts(std::chrono::steady_clock::duration timeout);
  // Asks for the alerts that carry status (torrent, session, DHT).
  void PostStatus();
  void PostTorrentStatus();
  // Drops the network at once; the session's thread ends in Close.
  void Abort();
  // Deletes the session, waiting for its network thread.
  void Close();

 private:
  // Lets a caller see the library's answers while the loop waits for them.
  std::shared_ptr<AlertWatch> alertWatch_;
  std::unique_ptr<lt::session> session_;
  // The library's wait before calling a peer again, as configured.
  int reconnectWait_ = 0;
  std::mutex quickLock_;
  std::optional<std::chrono::steady_clock::time_point> quickUntil_;
};
