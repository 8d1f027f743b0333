#include "post_form.h"

#include <curl/curl.h>

namespace {

size_t DiscardAnswer(char*, size_t size, size_t count, void*) {
  return size * count;
}

}  // namespace

bool PostForm(const char* url, const char* body, const PostLimits& limits) {
  if (!url || !body) return false;
  CURL* curl = curl_easy_init();
  if (!curl) return false;
  curl_easy_setopt(curl, CURLOPT_URL, url);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body);
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardAnswer);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total.count()));
  // Timeouts by signal are unsafe in a threaded program.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
  // The connect limit covers the name lookup, but a lookup still running then
  // would be waited for anyway: with name servers that never answer, the C
  // library's resolver holds on for half a minute. It is left to end on its own.
  curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);
#endif
  const CURLcode result = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  return result == CURLE_OK;
}
