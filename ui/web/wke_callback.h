// Owner of a web view control: receives its page events. Every operation has a
// default body, so an owner overrides only what it needs. The control is not
// owned by the callback and vice versa.
#pragma once

#include <optional>
#include <string>

#include "ui/web/wke_types.h"

class IWkeCallback {
 public:
  virtual void OnTitleChanged(CWkeWebkitUI* /*webView*/, const std::string& /*title*/) {}
  virtual void OnURLChanged(CWkeWebkitUI* /*webView*/, const std::string& /*url*/) {}
  // True lets the navigation proceed.
  virtual bool OnNavigation(CWkeWebkitUI* /*webView*/, WkeNavigationType /*type*/,
                            const std::string& /*url*/) {
    return false;
  }
  // A view for the page's new window, or null to open none. A view given back
  // must be new, made with webkit_web_view_new_with_related_view from the
  // control's view, and not yet in a container: the engine loads into it.
  virtual WkeWebView OnCreateView(CWkeWebkitUI* /*webView*/, const WkeNewViewInfo* /*info*/) {
    return nullptr;
  }
  virtual void OnDocumentReady(CWkeWebkitUI* /*webView*/, const WkeDocumentReadyInfo* /*info*/) {}
  virtual void OnLoadingFinish(CWkeWebkitUI* /*webView*/, const std::string& /*url*/,
                               WkeLoadingResult /*result*/, const std::string& /*failedReason*/) {}
  // Answer of jsToNative for any method but "refresh"; nullopt gives the page undefined.
  // The page's texts arrive as UTF-8, cut to the first 16383 characters each.
  virtual std::optional<std::string> OnJsToNative(CWkeWebkitUI* /*webView*/,
                                                  const std::string& /*method*/,
                                                  const std::string& /*argument*/) {
    return std::nullopt;
  }

 protected:
  ~IWkeCallback() = default;
};
