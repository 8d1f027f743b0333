#include "app/crash_sender/report_upload.h"

#include <cctype>

std::string ReportSubject(const std::string& app_name, const std::string& app_version) {
  return app_name + " " + app_version + " Error Report";
}

bool ReceiverTookReport(long http_status, std::string_view body) {
  if (http_status != 200) return false;
  std::size_t at = 0;
  while (at < body.size() && std::isspace(static_cast<unsigned char>(body[at]))) ++at;
  const std::string_view rest = body.substr(at);
  if (!rest.starts_with("200")) return false;
  return rest.size() == 3 || !std::isdigit(static_cast<unsigned char>(rest[3]));
}

MultipartForm ReportForm(const ReportUpload& upload, const std::string& archive_md5) {
  return EncodeMultipartForm({
      {"appname", upload.app_name, "", ""},
      {"appversion", upload.app_version, "", ""},
      {"crashguid", upload.report_id, "", ""},
      {"emailsubject", ReportSubject(upload.app_name, upload.app_version), "", ""},
      {"md5", archive_md5, "", ""},
      {"crashrpt", upload.archive, upload.report_id + ".zip", "application/zip"},
  });
}

UploadResult ReadReceiverAnswer(bool arrived, long http_status, const std::string& body,
                                const std::string& error) {
  UploadResult result;
  if (!arrived) {
    result.error = error;
    return result;
  }
  result.http_status = http_status;
  result.delivered = ReceiverTookReport(http_status, body);
  if (!result.delivered)
    result.error =
        "server answered " + std::to_string(http_status) + ": " + body.substr(0, body.find('\n'));
  return result;
}
