#include <libsoup/soup.h>

#include <cstring>
#include <string>

#include "report/http_exchange_gtk.h"
#include "report/post_form.h"

Outcome PostForm(const char* url, const char* body, const PostLimits& limits) {
  if (!url || !body) return Outcome::Error("no address or no body");
  SoupMessage* message = soup_message_new(SOUP_METHOD_POST, url);
  if (message == nullptr) return Outcome::Error(std::string("not an address: ") + url);
  GBytes* bytes = g_bytes_new(body, std::strlen(body));
  soup_message_set_request_body_from_bytes(message, "application/x-www-form-urlencoded", bytes);
  g_bytes_unref(bytes);
  const HttpAnswer answer = ExchangeOnce(message, {limits.connect, limits.total});
  g_object_unref(message);
  if (!answer.arrived) return Outcome::Error(answer.error.empty() ? "no answer" : answer.error);
  return Outcome::Ok();
}
