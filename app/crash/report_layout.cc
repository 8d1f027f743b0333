#include "app/crash/report_layout.h"

#include <algorithm>
#include <system_error>

std::vector<std::filesystem::path> ListPendingReports(const std::filesystem::path& folder) {
  // Ids are random: the finishing rename's time orders them, the name only breaks ties.
  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> found;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const auto& path = it->path();
    if (!it->is_directory(ec) || path.extension() == kPartialSuffix) continue;
    if (!std::filesystem::is_regular_file(path / kReportTextName, ec)) continue;
    found.emplace_back(std::filesystem::last_write_time(path, ec), path);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::filesystem::path> reports;
  reports.reserve(found.size());
  for (auto& [when, path] : found) reports.push_back(std::move(path));
  return reports;
}
