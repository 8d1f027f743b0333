#include "report/usage_report.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

#include "base/core/build_settings.h"
#include "base/core/text.h"
#include "base/log/log_file.h"
#include "base/system/ini_file.h"
#include "base/util/client_id.h"
#include "report/report_sender.h"

namespace {

// union.db's own rule: a value is at most 31 bytes; a longer one is cut.
constexpr std::size_t kUnionValueLimit = 31;

std::mutex& DefaultsLock() {
  static std::mutex lock;
  return lock;
}

UsageReportOptions& Defaults() {
  static UsageReportOptions options;
  return options;
}

// Cuts text to limit bytes without leaving half a UTF-8 character behind.
std::string Truncate(std::string text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  return text;
}

// The sender is made on the first report and lives until StopUsageReports;
// the slot itself is never destroyed, so a report raised while the process
// ends finds it.
std::mutex& SenderLock() {
  static std::mutex lock;
  return lock;
}

std::shared_ptr<ReportSender>& SenderSlot() {
  static auto* slot = new std::shared_ptr<ReportSender>();
  return *slot;
}

// Requests under way, also those of a sender already stopped and left behind.
std::atomic<int> g_requests_running{0};

std::shared_ptr<ReportSender> Sender() {
  std::lock_guard<std::mutex> guard(SenderLock());
  std::shared_ptr<ReportSender>& slot = SenderSlot();
  if (!slot) {
    slot = std::make_shared<ReportSender>([](const QueuedReport& report) {
      ++g_requests_running;
      // Usage reports are sent once and never retried: a lost one stays lost.
      (void)PostForm(report.url.c_str(), report.body.c_str(), report.limits);
      --g_requests_running;
    });
  }
  return slot;
}

// The channel's values go out in the system's narrow encoding, as the
// statistics server has always received them: GBK under a Chinese ANSI code
// page, as the Windows programs sent it. The file may be GBK or UTF-8; read, it
// is UTF-8 either way, so the same channel text gives the same bytes on the
// wire whichever encoding the publisher saved it in.
std::string ReadUnionValue(const std::filesystem::path& file, const char* key) {
  return Truncate(Utf8ToAnsi(GetPrivateProfileString("UNION", key, "0", file)), kUnionValueLimit);
}

}  // namespace

UsageReportOptions DefaultUsageReportOptions() {
  std::lock_guard<std::mutex> guard(DefaultsLock());
  return Defaults();
}

void SetDefaultUsageReportOptions(UsageReportOptions options) {
  std::lock_guard<std::mutex> guard(DefaultsLock());
  Defaults() = std::move(options);
}

std::string FormEncode(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (unsigned char c : value) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      encoded.push_back(static_cast<char>(c));
    } else if (c == ' ') {
      encoded.push_back('+');
    } else {
      encoded += {'%', kHex[c >> 4], kHex[c & 0x0F]};
    }
  }
  return encoded;
}

std::string UsageReportBody(std::string_view eventName, std::string_view appid,
                            std::string_view clientId, std::string_view unid, int progress) {
  return "eventType=" + FormEncode(eventName) + "&appid=" + FormEncode(appid) +
         "&cid=" + FormEncode(clientId) + "&unid=" + FormEncode(unid) +
         "&version=" + FormEncode(build_settings::kVersion) +
         "&progress=" + std::to_string(progress);
}

void PostUsageEvent(const char* eventName, int progress) {
  PostUsageEvent(eventName, progress, DefaultUsageReportOptions());
}

void PostUsageEvent(const char* eventName, int progress, const UsageReportOptions& options) {
  const std::filesystem::path unionDb = options.workingFolder.empty()
                                            ? std::filesystem::path("union.db")
                                            : options.workingFolder / "union.db";
  const std::string unid = ReadUnionValue(unionDb, "ID");
  const std::string appid = ReadUnionValue(unionDb, "APPID");
  const std::string clientId = options.clientId ? options.clientId() : GetClientId();
  if (appid.empty()) return;  // the channel asked for no reports

  const std::string body =
      UsageReportBody(eventName ? eventName : "", appid, clientId, unid, progress);
  CLogFile& log = options.log ? *options.log : CLogFile::Instance();
  log.Write("%s\r\n", body.c_str());

  const std::string base = options.baseUrl.empty() ? build_settings::kStatsBase : options.baseUrl;
  Sender()->Push(QueuedReport{base + kUsageReportPath, body, options.limits});
}

bool StopUsageReports(std::chrono::milliseconds drain) {
  std::shared_ptr<ReportSender> sender;
  {
    std::lock_guard<std::mutex> guard(SenderLock());
    sender = std::move(SenderSlot());
  }
  if (sender) {
    const ReportSender::StopResult result = sender->Stop(drain);
    if (result.dropped > 0) {
      CLogFile* log = DefaultUsageReportOptions().log;
      (log ? *log : CLogFile::Instance())
          .Write("usage reports: %llu not sent, dropped at exit\r\n",
                 static_cast<unsigned long long>(result.dropped));
    }
  }
  return g_requests_running == 0;
}
