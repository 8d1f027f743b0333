/*
 * Forwards each IRateLimits call unchanged to the CBT engine in bytes per second, with no
 * conversion or checks.
 */
#include "ui/dialogs/rate_limits.h"

#include "engine/bt.h"

namespace dialogs {

int EngineRateLimits::GetDownloadLimit() {
  return engine_.GetDownloadLimit();
}
void EngineRateLimits::SetDownloadLimit(int bytesPerSecond) {
  engine_.SetDownloadLimit(bytesPerSecond);
}
int EngineRateLimits::GetUploadLimit() {
  return engine_.GetUploadLimit();
}
void EngineRateLimits::SetUploadLimit(int bytesPerSecond) {
  engine_.SetUploadLimit(bytesPerSecond);
}

}  // namespace dialogs
