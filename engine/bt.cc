// Construction, destruction, DHT routers and rate limits of the engine.
#include "engine/bt.h"

#include <libtorrent/mmap_disk_io.hpp>
#include <libtorrent/posix_disk_io.hpp>
#include <libtorrent/session_params.hpp>

#include "base/log/log_file.h"
#include "engine/alert_watch.h"

CBT::CBT() : CBT(BuildProfileEngineConfig(), nullptr) {}

CBT::CBT(const EngineConfig& config, CLogFile* log) : log_(log ? *log : CLogFile::Instance()) {
  settings_ = BuildSettingsPack(config, DrawListenPort(std::time(nullptr)));
  lt::session_params sessionParams(settings_);
  sessionParams.disk_io_constructor = config.disk == DiskBackend::kPosix
                                          ? lt::posix_disk_io_constructor
                                          : lt::mmap_disk_io_constructor;
  alertWatch_ = std::make_shared<AlertWatch>();
  sessionParams.extensions.push_back(alertWatch_);
  session_ = std::make_unique<lt::session>(std::move(sessionParams));
  writer_ = std::make_unique<ResumeWriter>(
      &SyncFilesToDisk,
      [this](bool written, const std::string& note) { OnResumeWritten(written, note); });
}

CBT::~CBT() {
  // Deleting the session waits for its network thread; the loop has ended by now.
  session_.reset();
}

void CBT::AddDhtRouter(const char* host, int port) {
  if (!host || !*host) return;
  // Routers are bootstrap-only nodes; the library keeps them in this setting.
  lt::settings_pack current = session_->get_settings();
  std::string nodes = current.get_str(lt::settings_pack::dht_bootstrap_nodes);
  if (!nodes.empty()) nodes += ",";
  nodes += std::string(host) + ":" + std::to_string(port);
  lt::settings_pack change;
  change.set_str(lt::settings_pack::dht_bootstrap_nodes, nodes);
  session_->apply_settings(std::move(change));
}

int CBT::GetDownloadLimit() {
  return CurrentHandle().is_valid() ? CurrentHandle().download_limit() : 0;
}

int CBT::GetUploadLimit() {
  return CurrentHandle().is_valid() ? CurrentHandle().upload_limit() : 0;
}

void CBT::SetDownloadLimit(int bytesPerSecond) {
  lt::settings_pack copy = session_->get_settings();
  copy.set_int(lt::settings_pack::download_rate_limit, bytesPerSecond);
  session_->apply_settings(std::move(copy));
  lt::torrent_handle torrent = CurrentHandle();
  if (torrent.is_valid()) torrent.set_download_limit(bytesPerSecond);
}

void CBT::SetUploadLimit(int bytesPerSecond) {
  lt::settings_pack copy = session_->get_settings();
  copy.set_int(lt::settings_pack::upload_rate_limit, bytesPerSecond);
  session_->apply_settings(std::move(copy));
  lt::torrent_handle torrent = CurrentHandle();
  if (torrent.is_valid()) torrent.set_upload_limit(bytesPerSecond);
}

lt::torrent_handle CBT::CurrentHandle() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return handle_;
}

LoopState CBT::GetLoopState() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return loopState_;
}

int CBT::GetPendingSaves() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return pendingSaves_;
}

int CBT::GetListenPort() const {
  return session_->listen_port();
}

void CBT::SetErrorCallback(TorrentErrorCallback callback) {
  errorCallback_ = callback;
}

bool CBT::GetTorrentError(std::string* filename, std::string* message) const {
  std::lock_guard<std::mutex> hold(mutex_);
  if (!failed_) return false;
  if (filename) *filename = errorFile_;
  if (message) *message = errorMessage_;
  return true;
}

void CBT::SetStorageSync(StorageSync sync) {
  writer_->SetSync(std::move(sync));
}
