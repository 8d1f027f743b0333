// Moving one of the torrent's files through the library while the torrent
// stays in the session. The completion step uses it to free a path in the
// game folder for a file of its own without damaging the torrent's data: the
// library keeps finding the moved file, and the resume data that says where
// it lives is on disk before the caller writes anything in its place.
#include <libtorrent/alert_types.hpp>
#include <libtorrent/error_code.hpp>
#include <optional>

#include "base/log/log_file.h"
#include "engine/alert_watch.h"
#include "engine/bt.h"

namespace {

// The disk threads answer in milliseconds; a busy disk may queue the job
// behind others, and the status updates wait meanwhile.
constexpr auto kAnswerTime = std::chrono::seconds(30);

}  // namespace

FileMoveResult CBT::MoveTorrentFile(const std::string& path, const std::string& newPath) {
  lt::torrent_handle torrent = CurrentHandle();
  if (!torrent.is_valid()) return FileMoveResult::kFailed;
  // The torrent's own view: it knows the files it has moved before.
  const std::shared_ptr<const lt::torrent_info> info = torrent.torrent_file();
  if (!info) return FileMoveResult::kFailed;
  std::optional<lt::file_index_t> index;
  for (lt::file_index_t i : info->files().file_range()) {
    if (!info->files().pad_file_at(i) && info->files().file_path(i) == path) index = i;
  }
  if (!index) return FileMoveResult::kNotInTorrent;

  bool renamed = false;
  std::string message = "no answer";
  alertWatch_->Await(
      [&](const lt::alert& alert) {
        if (auto* done = lt::alert_cast<lt::file_renamed_alert>(&alert)) {
          if (done->handle != torrent || done->index != *index) return false;
          renamed = true;
          message = done->message();
          return true;
        }
        if (auto* failed = lt::alert_cast<lt::file_rename_failed_alert>(&alert)) {
          if (failed->handle != torrent || failed->index != *index) return false;
          message = failed->message();
          return true;
        }
        return false;
      },
      [&] { torrent.rename_file(*index, newPath); }, kAnswerTime);
  if (!renamed) {
    log_.Write("file_rename_failed_alert(%s)\r\n", message.c_str());
    return FileMoveResult::kFailed;
  }
  log_.Write("file_renamed_alert(%s)\r\n", message.c_str());

  // The answer also reaches the loop, which writes it once more and counts
  // it off then; this write is counted on its own.
  lt::add_torrent_params saved;
  bool answered = false;
  alertWatch_->Await(
      [&](const lt::alert& alert) {
        if (auto* save = lt::alert_cast<lt::save_resume_data_alert>(&alert)) {
          // An answer to an earlier request does not know the move yet.
          const auto& renamedFiles = save->params.renamed_files;
          const auto moved = renamedFiles.find(*index);
          if (save->handle != torrent || moved == renamedFiles.end() || moved->second == path)
            return false;
          saved = save->params;
          message = save->message();
          answered = true;
          return true;
        }
        if (auto* failed = lt::alert_cast<lt::save_resume_data_failed_alert>(&alert)) {
          if (failed->handle != torrent || failed->error == lt::errors::resume_data_not_modified)
            return false;
          return true;
        }
        return false;
      },
      [&] {
        std::lock_guard<std::mutex> hold(mutex_);
        ++pendingSaves_;
        torrent.save_resume_data(lt::resume_data_flags_t{});
      },
      kAnswerTime);
  if (answered) {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      ++pendingSaves_;
    }
    WriteResumeData(message, saved);
    // The caller writes in the freed place next: the file that says where
    // the torrent's own copy went must be on disk first.
    writer_->Flush();
  }
  return FileMoveResult::kMoved;
}
