// One HTTP exchange through WinHTTP, the HTTP client every Windows has, with
// the proxy the user set for the system. Synchronous on the caller's thread,
// and nothing waits past the given limits: what the HTTP sides of Windows share
// (the usage report's form, the crash upload); callers use post_form.h and the
// crash sender's upload.
#pragma once

#include <string>
#include <string_view>

#include "report/http_exchange.h"

struct HttpPost {
  std::string url;  // http:// or https://, UTF-8
  std::string contentType;
  std::string_view body;
};

// POSTs once: no redirect is followed, nothing is retried, no cookie is kept,
// and the request carries no user-agent text; of the answer's body only the
// first few kilobytes are kept.
HttpAnswer ExchangeOnce(const HttpPost& post, const HttpLimits& limits);
