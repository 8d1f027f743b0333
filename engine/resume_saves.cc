#include "engine/resume_saves.h"

#include <ctime>

#include "base/core/utf8_path.h"
#include "base/log/log_file.h"
#include "engine/resume_store.h"
#include "engine/save_ledger.h"

ResumeSaves::ResumeSaves(SaveLedger& ledger, const ResumeStore& store, CLogFile& log)
    : ledger_(ledger),
      store_(store),
      log_(log),
      writer_(std::make_unique<ResumeWriter>(
          &SyncFilesToDisk,
          [this](bool written, const std::string& note) { OnWritten(written, note); })) {}

ResumeSaves::~ResumeSaves() = default;

void ResumeSaves::Request(const lt::torrent_handle& torrent, lt::resume_data_flags_t flags,
                          bool movesLastSave) {
  // Counted before it is asked for: the answer may come at once.
  ledger_.Requested(std::time(nullptr), movesLastSave);
  torrent.save_resume_data(flags);
}

void ResumeSaves::Write(const std::string& message, std::shared_ptr<const lt::torrent_info> torrent,
                        const lt::add_torrent_params& params) {
  log_.Write("save_resume_data_alert(%s)\r\n", message.c_str());
  // The writer syncs the data the file claims first; the count of
  // outstanding saves goes down once it is done (OnWritten).
  writer_->Write(PathFromUtf8(store_.Path()), std::move(torrent), params);
}

void ResumeSaves::WriteNow(const std::string& message,
                           std::shared_ptr<const lt::torrent_info> torrent,
                           const lt::add_torrent_params& params) {
  ledger_.Requested(std::time(nullptr), false);
  Write(message, std::move(torrent), params);
  writer_->Flush();
}

void ResumeSaves::Dropped() {
  ledger_.Dropped();
}

void ResumeSaves::SetSync(StorageSync sync) {
  writer_->SetSync(std::move(sync));
}

void ResumeSaves::OnWritten(bool written, const std::string& note) {
  // A failed write is not reported to the window: the next save tries again.
  if (written)
    log_.Write("resume data written, %s\r\n", note.c_str());
  else if (!store_.Path().empty())
    log_.Write("resume data not written: %s\r\n", note.c_str());
  ledger_.Finished(std::time(nullptr));
}
