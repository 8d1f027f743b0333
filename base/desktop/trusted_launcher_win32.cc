#include "base/desktop/trusted_launcher.h"

namespace desktop {

// A shell link the downloader writes itself carries no mark of a download
// (no Zone.Identifier stream), so the shell starts it without asking: there is
// nothing to mark.
Outcome MarkLauncherTrusted(const std::filesystem::path& /*launcher*/) {
  return Outcome::Ok();
}

}  // namespace desktop
