#include <string>

#include "report/http_exchange_win32.h"
#include "report/post_form.h"

Outcome PostForm(const char* url, const char* body, const PostLimits& limits) {
  if (!url || !body) return Outcome::Error("no address or no body");
  const HttpAnswer answer = ExchangeOnce(HttpPost{url, "application/x-www-form-urlencoded", body},
                                         {limits.connect, limits.total});
  if (!answer.arrived) return Outcome::Error(answer.error.empty() ? "no answer" : answer.error);
  return Outcome::Ok();
}
