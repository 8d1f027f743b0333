// The torrent job: loading download.torrent, the resume-data file, adding,
// pausing, resuming and stopping the one torrent.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <libtorrent/read_resume_data.hpp>
#include <system_error>

#include "base/core/folders.h"
#include "base/core/text.h"
#include "base/log/log_file.h"
#include "engine/bt.h"
#include "engine/resume_file.h"

namespace {

std::shared_ptr<lt::torrent_info> ParseTorrentFile(const char* name) {
  std::error_code exists;
  if (!std::filesystem::exists(name, exists)) return nullptr;
  lt::error_code ec;
  auto torrent = std::make_shared<lt::torrent_info>(std::string(name), ec);
  if (ec) return nullptr;
  return torrent;
}

// Web seeds of resume data that the torrent itself lists would otherwise be
// added twice: the library merges trackers but not web seeds.
void DropKnownWebSeeds(lt::add_torrent_params& params, const lt::torrent_info& torrent) {
  auto known = [&torrent](const std::string& url) {
    const auto& seeds = torrent.web_seeds();
    return std::any_of(seeds.begin(), seeds.end(),
                       [&url](const lt::web_seed_entry& seed) { return seed.url == url; });
  };
  std::erase_if(params.url_seeds, known);
  std::erase_if(params.http_seeds, known);
}

}  // namespace

int CBT::LoadTorrent() {
  auto torrent = ParseTorrentFile(kTorrentFileName);
  if (!torrent) return 0;
  params_.ti = std::move(torrent);
  return 1;
}

void CBT::SetResumeFolder(std::wstring_view folder) {
  auto torrent = ParseTorrentFile(kTorrentFileName);
  if (!torrent) {
    resumePath_.clear();
    return;
  }
  log_.Write("infoHash:%s\r\n", InfoHashHex(*torrent).c_str());
  std::filesystem::path file =
      std::filesystem::path(WideToUtf8(folder)) / ResumeFileNameFor(*torrent);
  log_.Write("%s\r\n", file.string().c_str());
  // No fixed buffer: a long or non-ASCII folder still names its file whole.
  resumePath_ = file.string();
}

int CBT::SetSavePath(std::wstring_view folder) {
  std::string withSeparator = WideToUtf8(folder);
  if (withSeparator.empty() || withSeparator.back() != '/') withSeparator.push_back('/');
  CreateFolderPath(withSeparator);
  params_.save_path = WideToUtf8(folder);
  return 1;
}

std::shared_ptr<const lt::torrent_info> CBT::GetTorrentInfo() const {
  return params_.ti;
}

int CBT::GetTorrentName(wchar_t* buffer, int capacity) const {
  if (!buffer || !params_.ti) return 0;
  std::wstring name = Utf8ToWide(params_.ti->name());
  if (static_cast<long long>(name.size()) + 1 > capacity) return 0;
  std::wmemcpy(buffer, name.c_str(), name.size() + 1);
  return static_cast<int>(name.size());
}

std::int64_t CBT::GetTotalSize() const {
  return params_.ti ? params_.ti->total_size() : 0;
}

void CBT::GetInfoHash(wchar_t* buffer) const {
  if (!buffer || !params_.ti) return;
  std::string digits = InfoHashHex(*params_.ti);
  std::copy(digits.begin(), digits.end(), buffer);
}

int CBT::LoadResumeData() {
  const std::string& file = GetResumePath();
  std::error_code ec;
  if (file.empty() || !std::filesystem::exists(file, ec)) return 0;
  Result<std::vector<char>> bytes = ReadWholeFile(file);
  if (!bytes) {
    log_.Write("%s\r\n", bytes.outcome().message().c_str());
    return 0;
  }
  resumeData_ = std::move(*bytes);
  return 1;
}

bool CBT::HasResumeData() const {
  const std::string& name = GetResumePath();
  std::error_code ec;
  return !name.empty() && std::filesystem::exists(name, ec);
}

bool CBT::DeleteResumeData() {
  const std::string& name = GetResumePath();
  if (name.empty()) return true;
  std::error_code ec;
  std::filesystem::permissions(name, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove(name, ec);
  return true;
}

Outcome CBT::AddTorrent(int withResumeData) {
  log_.Write("addTorrent %d\r\n", withResumeData);
  resumeMode_ = withResumeData;

  lt::add_torrent_params atp;
  if (resumeMode_ != 0 && LoadResumeData() && params_.ti) {
    lt::error_code ec;
    atp = lt::read_resume_data(resumeData_, ec);
    if (ec || (atp.info_hashes.has_v1() && atp.info_hashes.v1 != params_.ti->info_hashes().v1)) {
      // Unusable resume data: start without it; the library checks what is on disk.
      log_.Write("addTorrent: resume data ignored (%s)\r\n",
                 ec ? ec.message().c_str() : "other torrent");
      atp = lt::add_torrent_params();
    }
  }
  atp.ti = params_.ti;
  // The download folder is the user's choice, never what the resume data remembers.
  atp.save_path = params_.save_path;
  // Always added paused and not auto-managed, whatever the resume data says;
  // the window resumes it.
  atp.flags &= ~(lt::torrent_flags::auto_managed | lt::torrent_flags::seed_mode |
                 lt::torrent_flags::super_seeding | lt::torrent_flags::sequential_download |
                 lt::torrent_flags::stop_when_ready | lt::torrent_flags::upload_mode |
                 lt::torrent_flags::override_trackers | lt::torrent_flags::override_web_seeds |
                 lt::torrent_flags::duplicate_is_error);
  atp.flags |= lt::torrent_flags::paused;
  atp.max_uploads = atp.max_connections = atp.upload_limit = atp.download_limit = -1;
  if (params_.ti) DropKnownWebSeeds(atp, *params_.ti);

  lt::error_code ec;
  lt::torrent_handle added = session_->add_torrent(std::move(atp), ec);
  if (ec || !added.is_valid()) {
    const std::string why = ec ? ec.message() : "invalid torrent handle";
    log_.Write("addTorrent failed: %s\r\n", why.c_str());
    return Outcome::Error(why);
  }
  std::lock_guard<std::mutex> hold(mutex_);
  handle_ = added;
  added_ = 1;
  return Outcome::Ok();
}

int CBT::IsAdded() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return added_;
}

bool CBT::IsPaused() {
  lt::torrent_handle torrent = CurrentHandle();
  if (!torrent.is_valid()) return false;
  return static_cast<bool>(torrent.status(lt::status_flags_t::all()).flags &
                           lt::torrent_flags::paused);
}

void CBT::Pause(int flags) {
  log_.Write("CBT::Pause()\r\n");
  {
    // The player's pause (or the stop) wins over resuming once there is room.
    std::lock_guard<std::mutex> hold(mutex_);
    diskFull_ = false;
    roomNeeded_ = 0;
  }
  lt::torrent_handle torrent = CurrentHandle();
  if (!torrent.is_valid() || IsPaused()) return;
  torrent.pause((flags & 1) ? lt::torrent_handle::graceful_pause : lt::pause_flags_t{});
}

void CBT::Resume() {
  log_.Write("CBT::Resume()\r\n");
  lt::torrent_handle torrent = CurrentHandle();
  if (!torrent.is_valid()) return;
  {
    // The player tries again: a new error is reported anew, and a disk still
    // full pauses the download again.
    std::lock_guard<std::mutex> hold(mutex_);
    failed_ = false;
    diskFull_ = false;
    roomNeeded_ = 0;
  }
  ContinueTorrent(torrent);
}

void CBT::ContinueTorrent(const lt::torrent_handle& torrent) {
  torrent.clear_error();
  torrent.unset_flags(lt::torrent_flags::upload_mode);
  torrent.resume();
  torrent.force_reannounce(0, -1);
  torrent.force_dht_announce();
}

void CBT::Stop() {
  log_.Write("CBT::Stop()\r\n");
  Pause(0);
  std::lock_guard<std::mutex> hold(mutex_);
  stopTime_ = std::time(nullptr);
  loopState_ = LoopState::kStopping;
}

lt::torrent_status CBT::GetStatus(lt::torrent_status* out, std::uint32_t flags) {
  lt::torrent_handle torrent = CurrentHandle();
  lt::torrent_status status =
      torrent.is_valid() ? torrent.status(lt::status_flags_t(flags)) : lt::torrent_status();
  if (out) *out = status;
  return status;
}
