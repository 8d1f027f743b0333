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
  SoupMultipart* form = soup_multipart_new(SOUP_FORM_MIME_TYPE_MULTIPART);
  soup_multipart_append_form_string(form, "appname", upload.app_name.c_str());
  soup_multipart_append_form_string(form, "appversion", upload.app_version.c_str());
  soup_multipart_append_form_string(form, "crashguid", upload.report_id.c_str());
  soup_multipart_append_form_string(form, "emailsubject",
                                    ReportSubject(upload.app_name, upload.app_version).c_str());
  soup_multipart_append_form_string(form, "md5", md5);
  g_free(md5);
  GBytes* archive = g_bytes_new(upload.archive.data(), upload.archive.size());
  soup_multipart_append_form_file(form, "crashrpt", (upload.report_id + ".zip").c_str(),
                                  "application/zip", archive);
  g_bytes_unref(archive);
  SoupMessage* message = soup_message_new_from_multipart(upload.url.c_str(), form);
  soup_multipart_free(form);

  // Redirects are never followed: a report must not be taken elsewhere.
  const HttpAnswer answer = ExchangeOnce(message, {kConnectTimeout, kTransferTimeout});
  if (message != nullptr) g_object_unref(message);
  if (answer.arrived) {
    result.http_status = answer.status;
    result.delivered = ReceiverTookReport(answer.status, answer.body);
    if (!result.delivered)
      result.error = "server answered " + std::to_string(answer.status) + ": " +
                     answer.body.substr(0, answer.body.find('\n'));
  } else {
    result.error = answer.error;
  }
  return result;
}
