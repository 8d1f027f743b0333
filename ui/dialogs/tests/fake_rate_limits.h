// An engine stand-in that records what the dialogs set.
#pragma once

#include <optional>

#include "ui/dialogs/rate_limits.h"

namespace dialogs_test {

class FakeRateLimits : public dialogs::IRateLimits {
 public:
  int download = 0;
  int upload = 0;
  std::optional<int> downloadSet;
  std::optional<int> uploadSet;

  int GetDownloadLimit() override { return download; }
  void SetDownloadLimit(int value) override { downloadSet = download = value; }
  int GetUploadLimit() override { return upload; }
  void SetUploadLimit(int value) override { uploadSet = upload = value; }
};

}  // namespace dialogs_test
