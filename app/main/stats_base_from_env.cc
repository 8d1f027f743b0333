#include "app/main/stats_base_from_env.h"

#include <cstdlib>

#include "report/usage_report.h"

void UseStatsBaseFromEnvironment() {
  const char* base = std::getenv("BRAMBLE_STATS_BASE");
  if (!base || !*base) return;
  UsageReportOptions options = DefaultUsageReportOptions();
  options.baseUrl = base;
  SetDefaultUsageReportOptions(std::move(options));
}
