// The web control's owner as the downloader's main window needs it: the page
// navigates freely inside the view, links that ask for a new window go to the
// user's browser, no second view ever exists, and jsToNative calls other than
// "refresh" get an empty text. The main window derives from this.
#pragma once

#include "ui/web/wke_callback.h"

class CWkeBrowserOwner : public IWkeCallback {
 public:
  bool OnNavigation(CWkeWebkitUI* webView, WkeNavigationType type, const std::string& url) override;
  WkeWebView OnCreateView(CWkeWebkitUI* webView, const WkeNewViewInfo* info) override;
  std::optional<std::string> OnJsToNative(CWkeWebkitUI* webView, const std::string& method,
                                          const std::string& argument) override;
};
