// Usage reports: one form POST to the statistics server per moment of a
// download's life ("open", "begin", "continue", "progress", "finish", "launch",
// "close"). Fire and forget: nothing is retried or shown. The raising thread
// only builds and logs the body; one sender thread posts the reports in the
// order they were raised, so a slow network never holds the window or the
// torrent thread.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "report/post_form.h"

class CLogFile;

inline constexpr char kUsageReportPath[] = "/client/downloader";

struct UsageReportOptions {
  // Scheme and host of the statistics server, no trailing slash; empty means
  // the build's statistics address.
  std::string baseUrl;
  // Folder that holds union.db; empty means the current folder.
  std::filesystem::path workingFolder;
  // Source of the client id; empty means GetClientId over this machine's adapters.
  std::function<std::string()> clientId;
  // Log that receives the body line; null means CLogFile::Instance().
  CLogFile* log = nullptr;
  PostLimits limits;
};

// Options used by the two-argument PostUsageEvent; a program set up for a test
// run may point them elsewhere before its first report.
UsageReportOptions DefaultUsageReportOptions();
void SetDefaultUsageReportOptions(UsageReportOptions options);

// Reads union.db anew, logs the body line and queues the POST to
// <base>/client/downloader; returns without waiting for the network.
// An empty APPID in union.db skips the report silently.
void PostUsageEvent(const char* eventName, int progress);
void PostUsageEvent(const char* eventName, int progress, const UsageReportOptions& options);

// How long the reports still queued at exit may take to go out.
inline constexpr std::chrono::milliseconds kUsageReportDrainAtExit{2000};

// Gives the queued reports up to drain to go out, then drops the rest with a
// log line. True when no request is still running, so the HTTP library may be
// shut down; false leaves that to the end of the process. A report raised
// later starts a new sender.
[[nodiscard]] bool StopUsageReports(std::chrono::milliseconds drain);

// application/x-www-form-urlencoded value: letters, digits and "-._~" stay,
// a blank becomes '+', every other byte %XX.
std::string FormEncode(std::string_view value);

// "eventType=..&appid=..&cid=..&unid=..&version=<kVersion>&progress=.." with each
// value form-encoded.
std::string UsageReportBody(std::string_view eventName, std::string_view appid,
                            std::string_view clientId, std::string_view unid, int progress);
