// What an embedded engine that reports its page events frame by frame (as
// MSHTML's WebBrowser does) must do for CPageHost: load an address in the
// main frame and give the document shown there the page's jsToNative.
#pragma once

#include <string>

class IPageEngine {
 public:
  // Starts loading url in the main frame; the events follow later, never from
  // within this call.
  virtual void Navigate(const std::string& url) = 0;
  // Defines jsToNative in the main frame's current document; its calls come
  // back to CPageHost::ScriptCall carrying token.
  virtual void OfferScriptBridge(const std::string& token) = 0;

 protected:
  ~IPageEngine() = default;
};
