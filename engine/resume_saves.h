// Resume-data saves from request to file: asks the library for the torrent's
// resume data, hands its answers to the resume writer (which syncs the data
// first) and keeps the ledger of outstanding saves in step.
#pragma once

#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/torrent_handle.hpp>
#include <libtorrent/torrent_info.hpp>
#include <memory>
#include <string>

#include "engine/resume_writer.h"
#include "engine/storage_sync.h"

class CLogFile;
class ResumeStore;
class SaveLedger;

class ResumeSaves {
 public:
  ResumeSaves(SaveLedger& ledger, const ResumeStore& store, CLogFile& log);
  // Finishes the queued writes.
  ~ResumeSaves();
  ResumeSaves(const ResumeSaves&) = delete;
  ResumeSaves& operator=(const ResumeSaves&) = delete;

  // Asks the library for the resume data; the answer comes as an alert. A
  // regular save (movesLastSave) restarts the wait for the next one.
  void Request(const lt::torrent_handle& torrent, lt::resume_data_flags_t flags,
               bool movesLastSave);
  // The library's answer to a request: written to the resume file.
  void Write(const std::string& message, std::shared_ptr<const lt::torrent_info> torrent,
             const lt::add_torrent_params& params);
  // A write of our own beside the requests (counted by itself), done when
  // this returns: for a caller that writes in a place the data claims next.
  void WriteNow(const std::string& message, std::shared_ptr<const lt::torrent_info> torrent,
                const lt::add_torrent_params& params);
  // The library had nothing new to save, or could not.
  void Dropped();
  void SetSync(StorageSync sync);

 private:
  void OnWritten(bool written, const std::string& note);

  SaveLedger& ledger_;
  const ResumeStore& store_;
  CLogFile& log_;
  // Last: its thread reports into the parts above until it has ended.
  std::unique_ptr<ResumeWriter> writer_;
};
