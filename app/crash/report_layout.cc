#include "app/crash/report_layout.h"

#include <algorithm>
#include <system_error>

std::vector<std::filesystem::path> ListPendingReports(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> reports;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const auto& path = it->path();
    if (!it->is_directory(ec) || path.extension() == kPartialSuffix) continue;
    if (!std::filesystem::is_regular_file(path / kReportTextName, ec)) continue;
    reports.push_back(path);
  }
  std::sort(reports.begin(), reports.end());
  return reports;
}
