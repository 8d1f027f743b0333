#include "app/crash_sender/offer_run.h"

#include <cstdio>

#include "app/crash/report_layout.h"
#include "app/crash_sender/offer_dialog.h"
#include "app/crash_sender/offer_lock.h"
#include "app/crash_sender/report_bundle.h"
#include "app/crash_sender/report_guid.h"
#include "app/crash_sender/report_upload.h"
#include "app/crash_sender/sender_texts.h"
#include "base/core/utf8_path.h"

namespace {

// The report's folder under a GUID name, renaming one that has another.
Result<std::filesystem::path> UnderGuid(const std::filesystem::path& report) {
  if (IsReportGuid(PathToUtf8(report.filename()))) return report;
  const std::filesystem::path renamed = report.parent_path() / NewReportGuid();
  std::error_code ec;
  std::filesystem::rename(report, renamed, ec);
  if (ec) return Outcome::Error("cannot rename " + PathToUtf8(report) + ": " + ec.message());
  return renamed;
}

}  // namespace

SentReports SendPendingReports(const SenderOptions& options) {
  SentReports sent;
  for (const auto& listed : ListPendingReports(options.reports)) {
    auto named = UnderGuid(listed);
    if (!named) {
      sent.last_failure = named.outcome();
      continue;
    }
    const std::filesystem::path& report = *named;
    auto archive = PackReport(report);
    if (!archive) {
      sent.last_failure = archive.outcome();
      continue;
    }
    UploadResult result = UploadReport({options.upload_url, options.app_name, options.app_version,
                                        PathToUtf8(report.filename()), std::move(*archive)});
    if (!result.delivered) {
      sent.last_failure = Outcome::Error(result.error);
      continue;
    }
    std::error_code ec;
    std::filesystem::remove_all(report, ec);
    ++sent.delivered;
  }
  return sent;
}

void DiscardPendingReports(const std::filesystem::path& reports) {
  for (const auto& report : ListPendingReports(reports)) {
    std::error_code ec;
    std::filesystem::remove_all(report, ec);
  }
}

int RunOffer(const SenderOptions& options) {
  OfferLock lock(options.reports);
  if (!lock.Held()) return 0;  // another run is already asking
  const auto pending = ListPendingReports(options.reports);
  if (pending.empty()) return 0;

  const SenderTexts texts = LoadSenderTexts(options.language_file);
  OfferAnswer answer;
  if (!PresetAnswer(&answer)) {
    // Right after a crash the user has just seen it happen; at a later start the
    // question has to say which run it is about.
    const bool fresh = options.after_crash && pending.size() == 1;
    answer =
        AskToSend(texts, fresh ? texts.heading : texts.pending_heading,
                  fresh ? texts.body : PendingBody(texts, pending.size()), options.privacy_url);
  }
  if (answer == OfferAnswer::kKeep) return 2;
  if (answer == OfferAnswer::kDecline) {
    DiscardPendingReports(options.reports);
    return 2;
  }

  const SentReports sent = SendPendingReports(options);
  const bool all_sent = sent.delivered == pending.size();
  if (!all_sent) std::fprintf(stderr, "crash-sender: %s\n", sent.last_failure.message().c_str());
  ShowSendResult(texts, all_sent);
  return all_sent ? 0 : 1;
}
