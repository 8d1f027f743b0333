// MSHTML's WebBrowser control embedded as an OLE object in a child window:
// the engine behind the Win32 web view host. Its page events go to a
// CPageHost, which decides; this side only speaks COM. Window thread only.
//
// Why MSHTML: it is part of every Windows 10 and 11, so nothing ships with
// the downloader and nothing is needed to build it beyond mingw-w64's own
// headers (WebView2 needs its SDK and a runtime); and window.external,
// handed over by IDocHostUIHandler::GetExternal, is called synchronously, so
// jsToNative returns its answer as the call's value, as on every platform.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

class CPageHost;

// Whether the WebBrowser control and the HTML renderer behind it can be made
// on this machine (Wine without its Gecko cannot).
bool MshtmlAvailable();

class CMshtmlBrowser {
 public:
  // Embeds a WebBrowser filling parent; null when MSHTML cannot start here.
  static std::unique_ptr<CMshtmlBrowser> Create(HWND parent, CPageHost& page);
  virtual ~CMshtmlBrowser() = default;

  virtual void Navigate(const std::string& url) = 0;
  virtual void OfferScriptBridge(const std::string& token) = 0;
  // parent's client area changed size.
  virtual void Resize(int width, int height) = 0;
};
