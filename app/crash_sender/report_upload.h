// Sends a packed report to the publisher: one multipart/form-data POST with the
// application's name and version, the report id, the archive's MD5 and the
// archive itself attached as raw bytes (part "crashrpt", application/zip).
#pragma once

#include <string>

struct ReportUpload {
  std::string url;
  std::string app_name;
  std::string app_version;
  std::string report_id;
  std::string archive;  // the packed report
};

struct UploadResult {
  bool delivered = false;  // a 2xx answer arrived
  long http_status = 0;    // 0 when no answer arrived
  std::string error;
};

UploadResult UploadReport(const ReportUpload& upload);
