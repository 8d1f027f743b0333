// Sends a packed report to the publisher as the crash reporter's sender does:
// one multipart/form-data POST with the application's name and version, the
// report's GUID, the mail subject, the archive's MD5 and the archive itself as raw bytes (part
// "crashrpt", application/zip, named "<GUID>.zip"). The player is asked nothing but yes or no, so
// the fields for a mail address and a description stay out.
#pragma once

#include <string>
#include <string_view>

#include "app/crash_sender/multipart_form.h"

struct ReportUpload {
  std::string url;
  std::string app_name;
  std::string app_version;
  std::string report_id;  // a GUID
  std::string archive;    // the packed report
};

struct UploadResult {
  bool delivered = false;  // the receiver said it took the report
  long http_status = 0;    // 0 when no answer arrived
  std::string error;
};

// "downloader 1.0.1.0 Error Report": the subject the crash reporter gives a report.
std::string ReportSubject(const std::string& app_name, const std::string& app_version);

// Whether an answer says the report was taken: a receiver answers 200 and starts
// its body with the code "200" ("200 Success"); any other code there ("450
// Invalid parameter", "452 MD5 mismatch") or any other status is a refusal.
bool ReceiverTookReport(long http_status, std::string_view body);

// The POST a receiver takes, given the archive's MD5 as hex digits: the fields
// in the crash reporter's order, the archive last. The same bytes go out over
// every platform's HTTP client.
MultipartForm ReportForm(const ReportUpload& upload, const std::string& archive_md5);

// What one exchange came to: an answer (its status and first bytes) or none
// and why.
UploadResult ReadReceiverAnswer(bool arrived, long http_status, const std::string& body,
                                const std::string& error);

// One POST over the platform's HTTP client; redirects are never followed, as a
// report must not be taken elsewhere.
UploadResult UploadReport(const ReportUpload& upload);
