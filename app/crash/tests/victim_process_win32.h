// Runs the test victim (or the sender) under Windows from a copy of the program
// folder in a sandbox, laid out as the package lays it out: crash-sender.exe
// and its language file beside the program, logs\ and crash_reports\ created
// beside them.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/core/native_handle.h"

class RunningProgram {
 public:
  explicit RunningProgram(NativeHandle process) : process_(process) {}
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool Started() const { return process_ != kNoNativeHandle; }
  // The exit code, or nothing when the deadline passed (it is then ended).
  std::optional<unsigned long> WaitForEnd(std::chrono::milliseconds deadline);

 private:
  NativeHandle process_;
};

class ProgramFolder {
 public:
  ProgramFolder(const std::filesystem::path& folder, bool without_sender = false);

  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path Reports() const { return folder_ / "crash_reports"; }
  std::vector<std::filesystem::path> FinishedReports() const;
  std::string LogText() const;

  // Starts a program of the folder with extra environment variables.
  std::unique_ptr<RunningProgram> Start(
      const std::string& program, const std::vector<std::string>& arguments,
      const std::map<std::string, std::string>& environment) const;

 private:
  std::filesystem::path folder_;
};

// True when the offer lock of reports is free: no offer run is busy with them.
bool OfferRunsDone(const std::filesystem::path& reports);

// Asks the victim's window to close, as the desktop does (WM_CLOSE); false when
// no such window is shown.
bool CloseVictimWindow();
