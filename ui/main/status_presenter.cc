#include "ui/main/status_presenter.h"

#include "report/usage_report.h"
#include "ui/main/downloader_view.h"
#include "ui/skin/ids/downloader_ids.h"

void StatusPresenter::SetProgress(std::uint32_t done, std::uint32_t all, bool report) {
  if (!view_.Has(downloader_ids::kPgsbar)) return;
  const ProgressTracker::Step step = progress_.Update(done, all, report);
  view_.SetBar(step.barValue);
  if (step.reportNow) PostUsageEvent("progress", *step.reportNow);
}

void StatusPresenter::Show(const StatusView& status) {
  SetProgress(status.partsDone, kProgressParts, status.reportsProgress);
  view_.SetText(downloader_ids::kLabel, status.statusLine);
  view_.SetText(downloader_ids::kPgsbar, status.progressText);
}
