// The sender's run that offers every finished report to the user and uploads
// them on consent. Reports stay on disk until the server has taken them, so a
// failed or unanswered report is offered again at the next start; a declined
// one is deleted.
#pragma once

#include <cstddef>

#include "app/crash_sender/sender_options.h"
#include "base/core/outcome.h"

struct SentReports {
  std::size_t delivered = 0;
  // Why the last report that stayed could not be sent (success when none stayed).
  Outcome last_failure;
};

// Uploads every pending report; each one the receiver takes is removed. A report
// of an earlier version, named by its time, first gets a GUID of its own.
SentReports SendPendingReports(const SenderOptions& options);

// Deletes every finished report (the player declined them).
void DiscardPendingReports(const std::filesystem::path& reports);

// The whole offer run; exit code of the sender: 0 when nothing is left to do or
// everything was sent, 1 when reports remain after a failure, 2 when declined
// or left unanswered.
int RunOffer(const SenderOptions& options);
