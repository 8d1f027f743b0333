#include "engine/file_move.h"

#include <algorithm>
#include <libtorrent/alert_types.hpp>
#include <libtorrent/error_code.hpp>
#include <optional>

#include "base/log/log_file.h"
#include "engine/alert_watch.h"
#include "engine/resume_saves.h"
#include "engine/torrent_job.h"

namespace {

// The disk threads answer in milliseconds; a busy disk may queue the job
// behind others, and the status updates wait meanwhile.
constexpr auto kAnswerTime = std::chrono::seconds(30);

// The torrent's own view: it knows the files it has moved before. The
// library joins a file's path with the system's separator ('\\' on Windows);
// callers name it with '/'.
std::optional<lt::file_index_t> FileAt(const lt::torrent_info& info, const std::string& path) {
  std::optional<lt::file_index_t> index;
  for (lt::file_index_t i : info.files().file_range()) {
    if (info.files().pad_file_at(i)) continue;
    std::string own = info.files().file_path(i);
    std::replace(own.begin(), own.end(), '\\', '/');
    if (own == path) index = i;
  }
  return index;
}

}  // namespace

FileMoveResult TorrentFileMover::Move(const TorrentJob& job, const std::string& path,
                                      const std::string& newPath) {
  const lt::torrent_handle torrent = job.Handle();
  if (!torrent.is_valid()) return FileMoveResult::kFailed;
  const std::shared_ptr<const lt::torrent_info> info = torrent.torrent_file();
  if (!info) return FileMoveResult::kFailed;
  const std::optional<lt::file_index_t> index = FileAt(*info, path);
  if (!index) return FileMoveResult::kNotInTorrent;
  if (!AwaitRename(torrent, *index, newPath)) return FileMoveResult::kFailed;
  AwaitSaveOfMove(job, *index, path);
  return FileMoveResult::kMoved;
}

bool TorrentFileMover::AwaitRename(const lt::torrent_handle& torrent, lt::file_index_t index,
                                   const std::string& newPath) {
  bool renamed = false;
  std::string message = "no answer";
  watch_.Await(
      [&](const lt::alert& alert) {
        if (auto* done = lt::alert_cast<lt::file_renamed_alert>(&alert)) {
          if (done->handle != torrent || done->index != index) return false;
          renamed = true;
          message = done->message();
          return true;
        }
        if (auto* failed = lt::alert_cast<lt::file_rename_failed_alert>(&alert)) {
          if (failed->handle != torrent || failed->index != index) return false;
          message = failed->message();
          return true;
        }
        return false;
      },
      [&] { torrent.rename_file(index, newPath); }, kAnswerTime);
  log_.Write(renamed ? "file_renamed_alert(%s)\r\n" : "file_rename_failed_alert(%s)\r\n",
             message.c_str());
  return renamed;
}

void TorrentFileMover::AwaitSaveOfMove(const TorrentJob& job, lt::file_index_t index,
                                       const std::string& path) {
  const lt::torrent_handle torrent = job.Handle();
  // The answer also reaches the loop, which writes it once more and counts
  // it off then; this write is counted on its own.
  lt::add_torrent_params saved;
  std::string message;
  bool answered = false;
  watch_.Await(
      [&](const lt::alert& alert) {
        if (auto* save = lt::alert_cast<lt::save_resume_data_alert>(&alert)) {
          // An answer to an earlier request does not know the move yet.
          const auto& renamedFiles = save->params.renamed_files;
          const auto moved = renamedFiles.find(index);
          if (save->handle != torrent || moved == renamedFiles.end() || moved->second == path)
            return false;
          saved = save->params;
          message = save->message();
          answered = true;
          return true;
        }
        if (auto* failed = lt::alert_cast<lt::save_resume_data_failed_alert>(&alert)) {
          return failed->handle == torrent && failed->error != lt::errors::resume_data_not_modified;
        }
        return false;
      },
      [&] { saves_.Request(torrent, lt::resume_data_flags_t{}, false); }, kAnswerTime);
  // The caller writes in the freed place next: the file that says where the
  // torrent's own copy went must be on disk first.
  if (answered) saves_.WriteNow(message, job.Info(), saved);
}
