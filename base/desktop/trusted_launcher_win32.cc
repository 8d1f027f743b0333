#include "base/desktop/trusted_launcher.h"

namespace desktop {

// A shell link the downloader writes itself carries no mark of a download
// (no Zone.Identifier stream), so the shell starts it without asking: there is
// nothing to mark, and nothing to wait for.
Outcome MarkLauncherTrusted(const std::filesystem::path& /*launcher*/,
                            std::chrono::milliseconds /*wait*/) {
  return Outcome::Ok();
}

void MarkLauncherTrustedLater(const std::filesystem::path& launcher,
                              std::function<void(const Outcome&)> done) {
  const Outcome outcome = MarkLauncherTrusted(launcher);
  if (done) done(outcome);
}

bool WaitForTrustedMarks(std::chrono::milliseconds /*wait*/) {
  return true;
}

}  // namespace desktop
