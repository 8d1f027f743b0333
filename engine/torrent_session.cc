#include "engine/torrent_session.h"

#include <ctime>
#include <libtorrent/mmap_disk_io.hpp>
#include <libtorrent/posix_disk_io.hpp>
#include <libtorrent/session.hpp>
#include <libtorrent/session_params.hpp>
#include <string>

#include "engine/alert_watch.h"
#include "engine/kept_open_disk_io.h"

namespace {

// Long enough for the first calls after a resume (the library makes them on
// its one-second tick), short enough that a peer that refuses every call is
// not tried more than a few times over.
constexpr auto kQuickReconnect = std::chrono::seconds(10);
constexpr int kQuickReconnectWait = 1;  // seconds

}  // namespace

TorrentSession::TorrentSession(const EngineConfig& config) {
  lt::session_params sessionParams(BuildSettingsPack(config, DrawListenPort(std::time(nullptr))));
  switch (config.disk) {
    case DiskBackend::kPosix:
      sessionParams.disk_io_constructor = KeptOpenDiskIoConstructor;
      break;
    case DiskBackend::kLibraryPosix:
      sessionParams.disk_io_constructor = lt::posix_disk_io_constructor;
      break;
    case DiskBackend::kMmap:
      sessionParams.disk_io_constructor = lt::mmap_disk_io_constructor;
      break;
  }
  alertWatch_ = std::make_shared<AlertWatch>();
  sessionParams.extensions.push_back(alertWatch_);
  reconnectWait_ = sessionParams.settings.get_int(lt::settings_pack::min_reconnect_time);
  session_ = std::make_unique<lt::session>(std::move(sessionParams));
}

TorrentSession::~TorrentSession() = default;

void TorrentSession::AddDhtRouter(const char* host, int port) {
  if (!host || !*host) return;
  lt::settings_pack current = session_->get_settings();
  std::string nodes = current.get_str(lt::settings_pack::dht_bootstrap_nodes);
  if (!nodes.empty()) nodes += ",";
  nodes += std::string(host) + ":" + std::to_string(port);
  lt::settings_pack change;
  change.set_str(lt::settings_pack::dht_bootstrap_nodes, nodes);
  session_->apply_settings(std::move(change));
}

void TorrentSession::SetDownloadLimit(int bytesPerSecond) {
  lt::settings_pack copy = session_->get_settings();
  copy.set_int(lt::settings_pack::download_rate_limit, bytesPerSecond);
  session_->apply_settings(std::move(copy));
}

void TorrentSession::SetUploadLimit(int bytesPerSecond) {
  lt::settings_pack copy = session_->get_settings();
  copy.set_int(lt::settings_pack::upload_rate_limit, bytesPerSecond);
  session_->apply_settings(std::move(copy));
}

lt::settings_pack TorrentSession::Settings() const {
  return session_->get_settings();
}

int TorrentSession::ListenPort() const {
  return session_->listen_port();
}

void TorrentSession::ReconnectAtOnce() {
  std::lock_guard<std::mutex> hold(quickLock_);
  // After the loop's end the session is gone; nothing is left to call.
  if (!session_ || !session_->is_valid()) return;
  quickUntil_ = std::chrono::steady_clock::now() + kQuickReconnect;
  lt::settings_pack change;
  change.set_int(lt::settings_pack::min_reconnect_time, kQuickReconnectWait);
  session_->apply_settings(std::move(change));
}

void TorrentSession::EndQuickReconnect(std::chrono::steady_clock::time_point now) {
  std::lock_guard<std::mutex> hold(quickLock_);
  if (!quickUntil_ || now < *quickUntil_) return;
  quickUntil_.reset();
  if (!session_ || !session_->is_valid()) return;
  lt::settings_pack change;
  change.set_int(lt::settings_pack::min_reconnect_time, reconnectWait_);
  session_->apply_settings(std::move(change));
}

std::vector<lt::alert*> TorrentSession::WaitForAlerts(std::chrono::steady_clock::duration timeout) {
  if (timeout > std::chrono::steady_clock::duration::zero())
    session_->wait_for_alert(std::chrono::duration_cast<lt::time_duration>(timeout));
  std::vector<lt::alert*> alerts;
  session_->pop_alerts(&alerts);
  return alerts;
}

void TorrentSession::PostStatus() {
  session_->post_torrent_updates(lt::status_flags_t::all());
  session_->post_session_stats();
  session_->post_dht_stats();
}

void TorrentSession::PostTorrentStatus() {
  session_->post_torrent_updates(lt::status_flags_t::all());
}

void TorrentSession::Abort() {
  // The proxy is dropped at once; deleting the session later waits for its thread.
  session_->abort();
}

void TorrentSession::Close() {
  session_.reset();
}
