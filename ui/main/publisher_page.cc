#include "ui/main/publisher_page.h"

#include <memory>
#include <string>

#include "ui/skin/ids/downloader_ids.h"
#include "ui/toolkit/control.h"
#include "ui/toolkit/skin_window.h"
#include "ui/web/wke_webkit_ui.h"

PublisherPage::~PublisherPage() {
  if (view_) view_->SetPageCallback(nullptr);
}

void PublisherPage::Open(toolkit::SkinWindow& window) {
  CWkeWebkitUI::InitializeWebEngine();
  toolkit::Control* container = window.FindControl(downloader_ids::kWEB);
  auto view = std::make_unique<CWkeWebkitUI>();
  std::string url;
  if (container) url = container->GetCustomAttribute("URL").value_or("");
  view->SetPageURL(url);
  view->SetPageCallback(&owner_);
  view->ReloadPage();
  if (container) view_ = static_cast<CWkeWebkitUI*>(container->Add(std::move(view)));
}
