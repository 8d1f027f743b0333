#include "report/post_form.h"

#include <libsoup/soup.h>

#include <cstring>

#include "report/http_exchange.h"

bool PostForm(const char* url, const char* body, const PostLimits& limits) {
  if (!url || !body) return false;
  SoupMessage* message = soup_message_new(SOUP_METHOD_POST, url);
  if (message == nullptr) return false;
  GBytes* bytes = g_bytes_new(body, std::strlen(body));
  soup_message_set_request_body_from_bytes(message, "application/x-www-form-urlencoded", bytes);
  g_bytes_unref(bytes);
  const HttpAnswer answer = ExchangeOnce(message, {limits.connect, limits.total});
  g_object_unref(message);
  return answer.arrived;
}
