#include "app/crash_sender/offer_run.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>

#include "app/crash/report_layout.h"
#include "app/crash_sender/report_bundle.h"
#include "app/crash_sender/report_upload.h"
#include "app/crash_sender/sender_texts.h"
#include "base/core/utf8_path.h"

namespace {

// One offer at a time: the run started after a crash and the one the next start
// of the program makes can overlap, and must not send a report twice.
class OfferLock {
 public:
  explicit OfferLock(const std::filesystem::path& folder) {
    fd_ = open((folder / ".offer.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    held_ = fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0;
  }
  ~OfferLock() {
    if (fd_ >= 0) close(fd_);
  }
  bool Held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace

std::size_t SendPendingReports(const SenderOptions& options, std::string* last_error) {
  std::size_t delivered = 0;
  for (const auto& report : ListPendingReports(options.reports)) {
    std::string error;
    auto archive = PackReport(report, &error);
    if (!archive) {
      if (last_error) *last_error = error;
      continue;
    }
    UploadResult result = UploadReport({options.upload_url, options.app_name, options.app_version,
                                        PathToUtf8(report.filename()), std::move(*archive)});
    if (!result.delivered) {
      if (last_error) *last_error = result.error;
      continue;
    }
    std::error_code ec;
    std::filesystem::remove_all(report, ec);
    ++delivered;
  }
  return delivered;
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

  std::string error;
  const std::size_t delivered = SendPendingReports(options, &error);
  const bool all_sent = delivered == pending.size();
  if (!all_sent) std::fprintf(stderr, "crash-sender: %s\n", error.c_str());
  ShowSendResult(texts, all_sent);
  return all_sent ? 0 : 1;
}
