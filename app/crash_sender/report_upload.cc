#include "report_upload.h"

#include <curl/curl.h>
#include <glib.h>

namespace {

constexpr long kConnectTimeoutSeconds = 15;
constexpr long kTransferTimeoutSeconds = 300;

size_t DiscardBody(char*, size_t size, size_t count, void*) {
  return size * count;
}

void AddField(curl_mime* form, const char* name, const std::string& value) {
  curl_mimepart* part = curl_mime_addpart(form);
  curl_mime_name(part, name);
  curl_mime_data(part, value.data(), value.size());
}

}  // namespace

UploadResult UploadReport(const ReportUpload& upload) {
  UploadResult result;
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    result.error = "cannot start libcurl";
    return result;
  }
  gchar* md5 = g_compute_checksum_for_data(G_CHECKSUM_MD5,
                                           reinterpret_cast<const guchar*>(upload.archive.data()),
                                           upload.archive.size());
  curl_mime* form = curl_mime_init(curl);
  AddField(form, "appname", upload.app_name);
  AddField(form, "appversion", upload.app_version);
  AddField(form, "crashguid", upload.report_id);
  AddField(form, "md5", md5);
  g_free(md5);
  curl_mimepart* file = curl_mime_addpart(form);
  curl_mime_name(file, "crashrpt");
  curl_mime_filename(file, (upload.report_id + ".zip").c_str());
  curl_mime_type(file, "application/zip");
  curl_mime_data(file, upload.archive.data(), upload.archive.size());

  char error_text[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(curl, CURLOPT_URL, upload.url.c_str());
  curl_easy_setopt(curl, CURLOPT_MIMEPOST, form);
  // The upload address is HTTP; never let a redirect take the report elsewhere.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTransferTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text);

  CURLcode code = curl_easy_perform(curl);
  if (code == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.http_status);
    result.delivered = result.http_status >= 200 && result.http_status < 300;
    if (!result.delivered) result.error = "server answered " + std::to_string(result.http_status);
  } else {
    result.error = error_text[0] ? error_text : curl_easy_strerror(code);
  }
  curl_mime_free(form);
  curl_easy_cleanup(curl);
  return result;
}
