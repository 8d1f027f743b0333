#include "engine/resume_writer.h"

#include <chrono>
#include <cstdio>
#include <libtorrent/write_resume_data.hpp>

#include "base/system/atomic_file.h"
#include "base/system/thread_signal_stack.h"
#include "engine/resume_file.h"

ResumeWriter::ResumeWriter(StorageSync sync, Done done)
    : sync_(std::move(sync)), done_(std::move(done)), thread_([this] { Run(); }) {}

ResumeWriter::~ResumeWriter() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    ending_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void ResumeWriter::SetSync(StorageSync sync) {
  std::lock_guard<std::mutex> hold(lock_);
  sync_ = std::move(sync);
}

void ResumeWriter::Write(std::filesystem::path target,
                         std::shared_ptr<const lt::torrent_info> torrent,
                         lt::add_torrent_params params) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    jobs_.push_back(Job{std::move(target), std::move(torrent), std::move(params)});
    ++queued_;
  }
  wake_.notify_all();
}

void ResumeWriter::Flush() {
  std::unique_lock<std::mutex> hold(lock_);
  const unsigned long long wanted = queued_;
  flushed_.wait(hold, [&] { return finished_ >= wanted; });
}

void ResumeWriter::Run() {
  // A crash on this thread still reaches the crash handler with a stack to run on.
  ThreadSignalStack signalStack;
  while (true) {
    Job job;
    std::size_t superseded = 0;
    StorageSync sync;
    unsigned long long upTo = 0;
    {
      std::unique_lock<std::mutex> hold(lock_);
      wake_.wait(hold, [this] { return ending_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      superseded = jobs_.size() - 1;
      job = std::move(jobs_.back());
      jobs_.clear();
      sync = sync_;
      upTo = queued_;
    }
    for (std::size_t i = 0; i < superseded; ++i) done_(false, "superseded by a newer save");
    WriteOne(job, sync);
    {
      std::lock_guard<std::mutex> hold(lock_);
      finished_ = upTo;
    }
    flushed_.notify_all();
  }
}

void ResumeWriter::WriteOne(const Job& job, const StorageSync& sync) {
  std::vector<std::filesystem::path> files, folders;
  if (job.torrent) {
    files = claimed_.ToSync(*job.torrent, job.params);
    folders = claimed_.NewFolders(files, job.params.save_path);
  }
  if (job.target.empty()) {
    done_(false, "no resume file");
    return;
  }
  // The order is the point: data first, then the file that claims it.
  const auto started = std::chrono::steady_clock::now();
  if (!files.empty() && sync && !sync(files, folders)) {
    done_(false, "downloaded data could not be synced");
    return;
  }
  const long long milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - started)
                                     .count();
  const std::vector<char> bytes = lt::write_resume_data_buf(job.params);
  const Outcome written =
      ReplaceFileAtomically(job.target, std::string_view(bytes.data(), bytes.size()));
  if (!written) {
    done_(false, "resume file could not be written: " + written.message());
    return;
  }
  claimed_.MarkSynced(job.params, files);
  char note[96];
  if (sync)
    std::snprintf(note, sizeof note, "%zu files synced first in %lld ms", files.size(),
                  milliseconds);
  else
    std::snprintf(note, sizeof note, "files not synced (measuring only)");
  done_(true, note);
}
