// The sender's command line, as the crash guard writes it.
//   crash-sender crash --pid N --tid N --signal N --code N --address 0xN --window N
//                --screenshot-quality N --reason TEXT --context 0xN --frame 0xN <shared>
//   crash-sender offer <shared> [--after-crash 1]
// shared: --reports DIR --logs DIR --app-name S --app-version S --url URL
//         --privacy URL --language FILE
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/core/outcome.h"
#include "base/system/process.h"

enum class SenderMode { kCrash, kOffer };

struct CrashFacts {
  ProcessId pid = 0;
  ProcessId tid = 0;
  int signal = 0;
  int code = 0;
  unsigned long long address = 0;
  unsigned long window = 0;
  int screenshot_quality = 0;
  std::string reason;
  // Where the crashed process keeps its record of the crash (its
  // EXCEPTION_POINTERS on Windows, for the minidump); 0 where there is none.
  unsigned long long context = 0;
  // Where the crashed process keeps its window's last painted frame (a
  // PaintedFrameRecord); 0 where it keeps none.
  unsigned long long frame = 0;
};

struct SenderOptions {
  SenderMode mode = SenderMode::kOffer;
  CrashFacts crash;
  std::filesystem::path reports;
  std::filesystem::path logs;
  std::string app_name;
  std::string app_version;
  std::string upload_url;
  std::string privacy_url;
  std::filesystem::path language_file;
  // Set on the offer run that follows a crash directly (wording of the question).
  bool after_crash = false;
};

// The options, or why the line is not one the guard writes.
Result<SenderOptions> ParseSenderOptions(const std::vector<std::string>& arguments);

// The offer run's line that follows the crash run.
std::vector<std::string> OfferArguments(const SenderOptions& options);
