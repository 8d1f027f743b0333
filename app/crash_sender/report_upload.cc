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
