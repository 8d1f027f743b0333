// Runs the test victim (or the sender) from a copy of the program folder in a
// sandbox, the way the package lays them out: crash-sender and its language
// file beside the program, logs/ and crash_reports/ created beside them.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct ProcessEnd {
  bool exited = false;
  int exit_code = -1;
  int signal = 0;  // when killed by a signal
};

class ProgramFolder {
 public:
  // Copies the victim, and unless without_sender, the sender and its texts.
  ProgramFolder(const std::filesystem::path& folder, bool without_sender = false);

  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path Reports() const { return folder_ / "crash_reports"; }
  std::filesystem::path Logs() const { return folder_ / "logs"; }
  std::vector<std::filesystem::path> FinishedReports() const;
  std::string LogText() const;

  // Starts a program of the folder with extra environment variables.
  pid_t Start(const std::string& program, const std::vector<std::string>& arguments,
              const std::map<std::string, std::string>& environment) const;

 private:
  std::filesystem::path folder_;
};

// Waits for child to end; nothing when the deadline passed (it is then killed).
std::optional<ProcessEnd> WaitForEnd(pid_t child, std::chrono::milliseconds deadline);

// Runs a command line through /bin/sh and returns its standard output.
std::string RunShell(const std::string& command);

// True when the offer lock of reports is free: no offer run is busy with them.
bool OfferRunsDone(const std::filesystem::path& reports);
