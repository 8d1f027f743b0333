// One HTTP POST of a form body, answer discarded.
#pragma once

#include <chrono>

#include "base/core/outcome.h"

// A report must never hold the sender thread for long: the reports behind it
// wait. A dead name service, a dead or a silent server costs at most these
// times; connect includes the name lookup, total the whole exchange.
struct PostLimits {
  std::chrono::milliseconds connect{3000};
  std::chrono::milliseconds total{5000};
};

// POSTs body (application/x-www-form-urlencoded) to url in one exchange of its
// own; redirects are not followed and nothing is retried. Success when an
// answer arrived, whatever its status; otherwise why none came. Any thread may
// call it; nothing needs setting up first.
Outcome PostForm(const char* url, const char* body, const PostLimits& limits = PostLimits{});
