#include <libsoup/soup.h>

#include "app/crash_sender/report_upload.h"
#include "report/http_exchange_gtk.h"

namespace {

constexpr std::chrono::seconds kConnectTimeout{15};
constexpr std::chrono::seconds kTransferTimeout{300};

}  // namespace

UploadResult UploadReport(const ReportUpload& upload) {
  UploadResult result;
  // The upload address is HTTP(S); anything else is refused before sending.
  GUri* address =
      g_uri_parse(upload.url.c_str(), static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), nullptr);
  const char* scheme = address != nullptr ? g_uri_get_scheme(address) : nullptr;
  const bool web = scheme != nullptr && (g_ascii_strcasecmp(scheme, "http") == 0 ||
                                         g_ascii_strcasecmp(scheme, "https") == 0);
  if (address != nullptr) g_uri_unref(address);
  if (!web) {
    result.error = "not an HTTP address: " + upload.url;
    return result;
  }

  gchar* md5 = g_compute_checksum_for_data(G_CHECKSUM_MD5,
                                           reinterpret_cast<const guchar*>(upload.archive.data()),
                                           upload.archive.size());
  const MultipartForm form = ReportForm(upload, md5);
  g_free(md5);
  SoupMessage* message = soup_message_new(SOUP_METHOD_POST, upload.url.c_str());
  if (message != nullptr) {
    GBytes* body = g_bytes_new(form.body.data(), form.body.size());
    soup_message_set_request_body_from_bytes(message, form.content_type.c_str(), body);
    g_bytes_unref(body);
  }

  const HttpAnswer answer = ExchangeOnce(message, {kConnectTimeout, kTransferTimeout});
  if (message != nullptr) g_object_unref(message);
  return ReadReceiverAnswer(answer.arrived, answer.status, answer.body, answer.error);
}
