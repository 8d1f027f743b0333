#include "engine/torrent_job.h"

#include <algorithm>
#include <libtorrent/read_resume_data.hpp>
#include <libtorrent/session.hpp>

#include "base/core/folders.h"
#include "base/core/utf8_path.h"
#include "base/log/log_file.h"
#include "engine/bt_types.h"
#include "engine/torrent_file.h"
#include "engine/torrent_session.h"

namespace {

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

// What usable resume data of this torrent restores; empty parameters otherwise.
lt::add_torrent_params FromResumeData(const std::vector<char>& data,
                                      const lt::torrent_info& torrent, CLogFile& log) {
  lt::error_code ec;
  lt::add_torrent_params restored = lt::read_resume_data(data, ec);
  if (ec ||
      (restored.info_hashes.has_v1() && restored.info_hashes.v1 != torrent.info_hashes().v1)) {
    // Unusable resume data: start without it; the library checks what is on disk.
    log.Write("addTorrent: resume data ignored (%s)\r\n",
              ec ? ec.message().c_str() : "other torrent");
    return {};
  }
  return restored;
}

// Always added paused and not auto-managed, whatever the resume data says;
// the window resumes it.
void ForgetResumedBehaviour(lt::add_torrent_params& params) {
  params.flags &= ~(lt::torrent_flags::auto_managed | lt::torrent_flags::seed_mode |
                    lt::torrent_flags::super_seeding | lt::torrent_flags::sequential_download |
                    lt::torrent_flags::stop_when_ready | lt::torrent_flags::upload_mode |
                    lt::torrent_flags::override_trackers | lt::torrent_flags::override_web_seeds |
                    lt::torrent_flags::duplicate_is_error);
  params.flags |= lt::torrent_flags::paused;
  params.max_uploads = params.max_connections = params.upload_limit = params.download_limit = -1;
}

}  // namespace

bool TorrentJob::Load() {
  auto torrent = ParseTorrentFile(kTorrentFileName);
  if (!torrent) return false;
  params_.ti = std::move(torrent);
  return true;
}

void TorrentJob::SetSavePath(const std::filesystem::path& folder) {
  // The library takes UTF-8 paths on every platform.
  std::string withSeparator = PathToUtf8(folder);
  if (withSeparator.empty() || withSeparator.back() != '/') withSeparator.push_back('/');
  CreateFolderPath(withSeparator);
  params_.save_path = PathToUtf8(folder);
}

Outcome TorrentJob::Add(const std::vector<char>* resumeData) {
  lt::add_torrent_params atp;
  if (resumeData && params_.ti) atp = FromResumeData(*resumeData, *params_.ti, log_);
  atp.ti = params_.ti;
  // The download folder is the user's choice, never what the resume data remembers.
  atp.save_path = params_.save_path;
  ForgetResumedBehaviour(atp);
  if (params_.ti) DropKnownWebSeeds(atp, *params_.ti);

  lt::error_code ec;
  lt::torrent_handle added = session_.Session().add_torrent(std::move(atp), ec);
  if (ec || !added.is_valid()) {
    const std::string why = ec ? ec.message() : "invalid torrent handle";
    log_.Write("addTorrent failed: %s\r\n", why.c_str());
    return Outcome::Error(why);
  }
  std::lock_guard<std::mutex> hold(mutex_);
  handle_ = added;
  added_ = true;
  return Outcome::Ok();
}

bool TorrentJob::IsAdded() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return added_;
}

lt::torrent_handle TorrentJob::Handle() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return handle_;
}

bool TorrentJob::IsPaused() const {
  lt::torrent_handle torrent = Handle();
  if (!torrent.is_valid()) return false;
  return static_cast<bool>(torrent.status(lt::status_flags_t::all()).flags &
                           lt::torrent_flags::paused);
}

void TorrentJob::Pause(int flags) const {
  lt::torrent_handle torrent = Handle();
  if (!torrent.is_valid() || IsPaused()) return;
  torrent.pause((flags & 1) ? lt::torrent_handle::graceful_pause : lt::pause_flags_t{});
}

lt::torrent_status TorrentJob::Status(std::uint32_t flags) const {
  lt::torrent_handle torrent = Handle();
  return torrent.is_valid() ? torrent.status(lt::status_flags_t(flags)) : lt::torrent_status();
}

void ContinueTorrent(const lt::torrent_handle& torrent) {
  torrent.clear_error();
  torrent.unset_flags(lt::torrent_flags::upload_mode);
  torrent.resume();
  torrent.force_reannounce(0, -1);
  torrent.force_dht_announce();
}
