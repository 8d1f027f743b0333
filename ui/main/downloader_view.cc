/*
 * Thin access to the main window's controls by their layout names. Each setter looks its control
 * up at the time of the call and does nothing when the lookup finds nothing. Callers can therefore
 * use the same calls with layouts that lack some of these controls.
 */
#include "ui/main/downloader_view.h"

#include "ui/skin/ids/downloader_ids.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/skin_window.h"

namespace ids = downloader_ids;

bool DownloaderView::Has(const char* control) const {
  return window_.FindControl(control) != nullptr;
}

void DownloaderView::ShowPage(DownloaderPage page) {
  // The page value is the index of the page in the tools tab.
  if (auto* tools = window_.FindControl<toolkit::TabLayout>(ids::kTools)) tools->SelectItem(page);
}

void DownloaderView::SetText(const char* control, std::string_view utf8) {
  if (auto* found = window_.FindControl<toolkit::Label>(control)) found->SetText(utf8);
}

void DownloaderView::SetEnabled(const char* control, bool enabled) {
  if (auto* found = window_.FindControl(control)) found->SetEnabled(enabled);
}

void DownloaderView::SetReadOnly(const char* control) {
  if (auto* found = window_.FindControl<toolkit::Edit>(control)) found->SetReadOnly(true);
}

void DownloaderView::SetBar(int value) {
  auto* bar = window_.FindControl<toolkit::Progress>(ids::kPgsbar);
  if (!bar) return;
  // The range is set to 0 to 100 on every call, so the value is always a percentage.
  bar->SetMaxValue(100);
  bar->SetMinValue(0);
  bar->SetValue(value);
}

void DownloaderView::ShowPauseButtonFor(bool paused) {
  auto* pause = window_.FindControl<toolkit::Button>(ids::kBtnPause);
  if (!pause) return;
  // While paused, the button shows the start images, so it offers to resume; while running, it
  // shows the pause images.
  if (paused) {
    pause->SetNormalImage("skin\\downloader\\btnstart_Normal.png");
    pause->SetHotImage("skin\\downloader\\btnstart_Hover.png");
  } else {
    pause->SetNormalImage("skin\\downloader\\btnpause_Normal.png");
    pause->SetHotImage("skin\\downloader\\btnpause_Hover.png");
  }
}
