// Writes resume data away from the alert loop. Before a file may claim
// pieces, the files holding them are synced, which can take seconds while
// much downloaded data still sits in the page cache; the loop keeps answering
// alerts and handing out status meanwhile.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/torrent_info.hpp>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/claimed_files.h"
#include "engine/storage_sync.h"

class ResumeWriter {
 public:
  // Called on the writer's thread once per Write: whether the file was
  // written, and a note for the log (what was synced, or why nothing was
  // written).
  using Done = std::function<void(bool written, const std::string& note)>;

  ResumeWriter(StorageSync sync, Done done);
  // Finishes what is queued, then ends the thread.
  ~ResumeWriter();
  ResumeWriter(const ResumeWriter&) = delete;
  ResumeWriter& operator=(const ResumeWriter&) = delete;

  void SetSync(StorageSync sync);
  // Queues params for target. When several wait, only the newest is written:
  // it claims everything the older ones did.
  void Write(std::filesystem::path target, std::shared_ptr<const lt::torrent_info> torrent,
             lt::add_torrent_params params);
  // Waits until everything queued before the call has been written (or
  // given up on): for a caller that must not go on before the file is there.
  void Flush();

 private:
  struct Job {
    std::filesystem::path target;
    std::shared_ptr<const lt::torrent_info> torrent;
    lt::add_torrent_params params;
  };
  void Run();
  void WriteOne(const Job& job, const StorageSync& sync);

  std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable flushed_;
  std::deque<Job> jobs_;
  // Jobs queued so far, and how many of them are done (written or dropped).
  unsigned long long queued_ = 0;
  unsigned long long finished_ = 0;
  bool ending_ = false;
  StorageSync sync_;
  Done done_;
  ClaimedFiles claimed_;
  std::thread thread_;
};
