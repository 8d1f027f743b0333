// What the engine tests share: a sandbox that is also the working folder (the
// engine reads download.torrent from there), a log of its own, and a recorder
// for the alert loop's callbacks running on a thread of its own.
#pragma once

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/log/log_file.h"
#include "engine/bt.h"
#include "tests/support/sandbox.h"

namespace engine_test {

struct Recorder {
  std::mutex lock;
  std::vector<lt::torrent_status> statuses;
  int finishedCalls = 0;
  int errorCalls = 0;
  int statusesAfterError = 0;
  std::string errorFile, errorMessage;

  static void OnStatus(const lt::torrent_status* status, void* context) {
    auto* self = static_cast<Recorder*>(context);
    std::lock_guard<std::mutex> hold(self->lock);
    if (!status) {
      ++self->finishedCalls;
      return;
    }
    self->statuses.push_back(*status);
    if (self->errorCalls > 0) ++self->statusesAfterError;
  }
  static void OnError(const char* file, const char* message, void* context) {
    auto* self = static_cast<Recorder*>(context);
    std::lock_guard<std::mutex> hold(self->lock);
    ++self->errorCalls;
    self->errorFile = file;
    self->errorMessage = message;
  }
  int Finished() {
    std::lock_guard<std::mutex> hold(lock);
    return finishedCalls;
  }
  std::size_t StatusCount() {
    std::lock_guard<std::mutex> hold(lock);
    return statuses.size();
  }
  lt::torrent_status Last() {
    std::lock_guard<std::mutex> hold(lock);
    return statuses.empty() ? lt::torrent_status() : statuses.back();
  }
};

// Runs CBT::RunAlertLoop on its own thread, as the torrent thread does.
class LoopThread {
 public:
  LoopThread(CBT& engine, Recorder& recorder) : engine_(engine) {
    engine.SetErrorCallback(&Recorder::OnError);
    thread_ = std::thread([this, &recorder] {
      engine_.RunAlertLoop(&Recorder::OnStatus, &recorder);
      endedAt_ = std::chrono::steady_clock::now();
      ended_ = true;
    });
  }
  ~LoopThread() {
    if (thread_.joinable()) {
      if (!ended_) engine_.Stop();
      thread_.join();
    }
  }
  bool Ended() const { return ended_; }
  std::chrono::steady_clock::time_point EndedAt() const { return endedAt_; }
  bool WaitEnded(std::chrono::milliseconds deadline) {
    return testing_support::WaitFor([this] { return ended_.load(); }, deadline);
  }

 private:
  CBT& engine_;
  std::thread thread_;
  std::atomic<bool> ended_{false};
  std::chrono::steady_clock::time_point endedAt_;
};

// A sandbox that is the working folder, with a log file of its own.
class EngineTest : public testing_support::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(Sandbox());
    log_ = std::make_unique<CLogFile>(Sandbox() / "logs", &CLogFile::LocalNow);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    log_.reset();
    SandboxTest::TearDown();
  }
  std::unique_ptr<CBT> MakeEngine(EngineConfig config = LoopbackEngineConfig()) {
    return std::make_unique<CBT>(config, log_.get());
  }
  std::string LogText() { return testing_support::ReadFileBytes(log_->Path()); }

  std::unique_ptr<CLogFile> log_;

 private:
  std::filesystem::path previous_;
};

}  // namespace engine_test
