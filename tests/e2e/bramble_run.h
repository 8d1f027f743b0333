// One installed copy of the downloader for a test: the package unpacked the
// way thistle does it into a fresh per-user folder, a home with a desktop, and
// bramble started from there as a child whose exit code the test can read.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

class BrambleInstall {
 public:
  // Unpacks the package zip into <root>/data/kestrane/downloader/vrel.
  BrambleInstall(const std::filesystem::path& root, const std::filesystem::path& packageZip);
  ~BrambleInstall();

  bool Ready() const { return ready_; }
  const std::filesystem::path& Folder() const { return folder_; }
  const std::filesystem::path& Home() const { return home_; }
  std::filesystem::path Desktop() const { return home_ / "Desktop"; }
  std::filesystem::path Skin() const { return folder_ / "downloader.skin"; }
  // The folder the window proposes on a first run ($HOME's file system).
  std::filesystem::path DefaultDownloadFolder() const { return home_ / "GameDownload"; }

  // An extra environment variable for the next starts.
  void SetEnv(std::string name, std::string value) {
    extraEnv_.emplace_back(std::move(name), std::move(value));
  }
  // For the next starts, bramble sees source in place of target (a file of
  // the system, e.g. /etc/resolv.conf) through a private mount namespace.
  void BindOver(std::filesystem::path source, std::filesystem::path target) {
    binds_.emplace_back(source.string(), target.string());
  }
  void ClearBinds() { binds_.clear(); }
  // Starts bramble in the unpacked folder with this install's environment.
  bool Start();
  // Starts one more bramble in the same folder, as a second double-click
  // would, and waits for it to end: its exit code, or nothing (and it is
  // killed) after the deadline.
  std::optional<int> StartAnotherAndWait(std::chrono::milliseconds deadline);
  bool Running();
  // Waits for bramble to end; its exit code, or nothing after the deadline.
  std::optional<int> WaitForExit(std::chrono::milliseconds deadline);
  void Signal(int signal);
  pid_t Pid() const { return pid_; }
  // The day's log so far.
  std::string Log() const;

 private:
  pid_t Spawn() const;

  std::filesystem::path root_;
  std::filesystem::path home_;
  std::filesystem::path folder_;
  bool ready_ = false;
  pid_t pid_ = -1;
  std::optional<int> exitCode_;
  std::vector<std::pair<std::string, std::string>> extraEnv_;
  std::vector<std::pair<std::string, std::string>> binds_;
};

}  // namespace e2e
