// What one HTTP exchange may take and what came of it, the same on every
// platform; the exchange itself is the platform's (http_exchange_gtk.h,
// http_exchange_win32.h).
#pragma once

#include <chrono>
#include <string>

struct HttpLimits {
  // Name lookup and connect; also the longest silence while waiting.
  std::chrono::milliseconds connect;
  std::chrono::milliseconds total;
};

struct HttpAnswer {
  bool arrived = false;  // an answer came, whatever its status
  unsigned status = 0;   // 0 when none came
  std::string error;     // why none came
  std::string body;      // the answer's first bytes (some receivers say yes or no there)
};
