// CBT's calls: each goes to the part that does the job; the player's pause,
// resume and the stop also reset the full-disk and error states.
#include "engine/bt.h"

#include <ctime>

#include "base/log/log_file.h"
#include "engine/alert_watch.h"
#include "engine/bt_impl.h"

CBT::Impl::Impl(const EngineConfig& config, CLogFile& log)
    : log(log),
      session(config),
      job(session, log),
      resume(log),
      diskFull(log),
      saves(ledger, resume, log),
      loop({session, job, ledger, saves, diskFull, errors, log}),
      mover(session.Watch(), saves, log) {}

CBT::CBT() : CBT(BuildProfileEngineConfig(), nullptr) {}

CBT::CBT(const EngineConfig& config, CLogFile* log)
    : impl_(std::make_unique<Impl>(config, log ? *log : CLogFile::Instance())) {}

CBT::~CBT() = default;

void CBT::AddDhtRouter(const char* host, int port) {
  impl_->session.AddDhtRouter(host, port);
}

int CBT::GetDownloadLimit() {
  const lt::torrent_handle torrent = impl_->job.Handle();
  return torrent.is_valid() ? torrent.download_limit() : 0;
}

int CBT::GetUploadLimit() {
  const lt::torrent_handle torrent = impl_->job.Handle();
  return torrent.is_valid() ? torrent.upload_limit() : 0;
}

void CBT::SetDownloadLimit(int bytesPerSecond) {
  impl_->session.SetDownloadLimit(bytesPerSecond);
  const lt::torrent_handle torrent = impl_->job.Handle();
  if (torrent.is_valid()) torrent.set_download_limit(bytesPerSecond);
}

void CBT::SetUploadLimit(int bytesPerSecond) {
  impl_->session.SetUploadLimit(bytesPerSecond);
  const lt::torrent_handle torrent = impl_->job.Handle();
  if (torrent.is_valid()) torrent.set_upload_limit(bytesPerSecond);
}

int CBT::LoadTorrent() {
  return impl_->job.Load() ? 1 : 0;
}

void CBT::SetResumeFolder(const std::filesystem::path& folder) {
  impl_->resume.SetFolder(folder);
}

int CBT::SetSavePath(const std::filesystem::path& folder) {
  impl_->job.SetSavePath(folder);
  return 1;
}

std::shared_ptr<const lt::torrent_info> CBT::GetTorrentInfo() const {
  return impl_->job.Info();
}

std::string CBT::GetTorrentName() const {
  const auto torrent = impl_->job.Info();
  return torrent ? torrent->name() : std::string();
}

std::int64_t CBT::GetTotalSize() const {
  const auto torrent = impl_->job.Info();
  return torrent ? torrent->total_size() : 0;
}

int CBT::LoadResumeData() {
  return impl_->resume.Load() ? 1 : 0;
}

bool CBT::HasResumeData() const {
  return impl_->resume.Exists();
}

bool CBT::DeleteResumeData() {
  impl_->resume.Delete();
  return true;
}

Outcome CBT::AddTorrent(int withResumeData) {
  impl_->log.Write("addTorrent %d\r\n", withResumeData);
  std::optional<std::vector<char>> resumeData;
  if (withResumeData != 0) resumeData = impl_->resume.Load();
  return impl_->job.Add(resumeData ? &*resumeData : nullptr);
}

int CBT::IsAdded() const {
  return impl_->job.IsAdded() ? 1 : 0;
}

bool CBT::IsPaused() {
  return impl_->job.IsPaused();
}

void CBT::Pause(int flags) {
  impl_->log.Write("CBT::Pause()\r\n");
  // The player's pause (or the stop) wins over resuming once there is room,
  // also over a full-disk failure still queued from before it.
  impl_->diskFull.Hold();
  impl_->job.Pause(flags);
}

void CBT::Resume() {
  impl_->log.Write("CBT::Resume()\r\n");
  const lt::torrent_handle torrent = impl_->job.Handle();
  if (!torrent.is_valid()) return;
  // The player tries again: a new error is reported anew, and a disk still
  // full pauses the download again.
  impl_->errors.Clear();
  impl_->diskFull.Release();
  // The peers the pause dropped are called again at once, not a minute later.
  impl_->session.ReconnectAtOnce();
  ContinueTorrent(torrent);
}

void CBT::Stop() {
  impl_->log.Write("CBT::Stop()\r\n");
  Pause(0);
  impl_->ledger.Stop(std::time(nullptr));
}

FileMoveResult CBT::MoveTorrentFile(const std::string& path, const std::string& newPath) {
  return impl_->mover.Move(impl_->job, path, newPath);
}

void CBT::RunAlertLoop(StatusCallback callback, void* context) {
  impl_->loop.Run(callback, context);
}

void CBT::SetErrorCallback(TorrentErrorCallback callback) {
  impl_->loop.SetErrorCallback(callback);
}

lt::torrent_status CBT::GetStatus(lt::torrent_status* out, std::uint32_t flags) {
  lt::torrent_status status = impl_->job.Status(flags);
  if (out) *out = status;
  return status;
}

std::optional<TorrentError> CBT::GetTorrentError() const {
  return impl_->errors.Get();
}

std::int64_t CBT::GetRoomNeeded() const {
  return impl_->diskFull.RoomNeeded();
}

DiskShortage CBT::GetDiskShortage() const {
  return impl_->diskFull.Shortage();
}

LoopState CBT::GetLoopState() const {
  return impl_->ledger.State();
}

int CBT::GetPendingSaves() const {
  return impl_->ledger.Pending();
}

std::string CBT::GetResumePath() const {
  return impl_->resume.Path();
}

int CBT::GetListenPort() const {
  return impl_->session.ListenPort();
}

lt::settings_pack CBT::GetSessionSettings() const {
  return impl_->session.Settings();
}

void CBT::SetStorageSync(StorageSync sync) {
  impl_->saves.SetSync(std::move(sync));
}
