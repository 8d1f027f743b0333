/*
 * Answers the owner's questions for the control: every navigation proceeds inside the view, and
 * any jsToNative method reaching here gets an empty text rather than undefined.
 */
#include "ui/web/wke_browser_owner.h"

#include "ui/web/browser_launcher.h"

bool CWkeBrowserOwner::OnNavigation(CWkeWebkitUI*, WkeNavigationType, const std::string&) {
  return true;
}

WkeWebView CWkeBrowserOwner::OnCreateView(CWkeWebkitUI*, const WkeNewViewInfo* info) {
  // Only a followed link opens anything; a script's window.open opens nothing.
  if (info && info->navigationType == WkeNavigationType::kLinkClicked)
    OpenInDefaultBrowser(info->url);
  // Null means no second view is ever created.
  return nullptr;
}

std::optional<std::string> CWkeBrowserOwner::OnJsToNative(CWkeWebkitUI*, const std::string&,
                                                          const std::string&) {
  return std::string();
}
