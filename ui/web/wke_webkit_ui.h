// The web view control of the skinned windows: a toolkit control (class name
// "WkeWebkitUI") that shows one web view (WebKitGTK's; MSHTML's on Windows) as
// a native child over its own rectangle and reports the page's events to an owner through
// IWkeCallback. A failed load shows the local error page, and the publisher's page (main frame, its
// own origin) can call jsToNative(method, argument); "refresh" reloads the last real page. Nothing
// a page does saves a file.
//
// Owner's sequence: CWkeWebkitUI::InitializeWebEngine() once, construct,
// SetPageURL, SetPageCallback, ReloadPage, then add the control to its
// container (which places it and attaches it to the window).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ui/toolkit/control.h"
#include "ui/web/web_view_host.h"
#include "ui/web/wke_callback.h"

namespace toolkit {
class SkinWindow;
}

class CWkeWebkitUI : public toolkit::Control {
 public:
  static constexpr const char* kClassName = "WkeWebkitUI";

  // Once per process on the window thread, before the first control: the
  // script bridge, the web process extension and the layout type "WkeWebkitUI".
  // Later calls do nothing.
  static void InitializeWebEngine();

  CWkeWebkitUI();
  ~CWkeWebkitUI() override;

  void SetPageURL(std::string_view url) { host_->SetPageURL(url); }
  void ReloadPage() { host_->ReloadPage(); }
  void LoadPage(std::string_view url) { host_->LoadPage(url); }
  void SetPageCallback(IWkeCallback* owner) { host_->SetOwner(owner); }

  const std::string& PageURL() const { return host_->PageURL(); }
  const std::string& LastPageURL() const { return host_->LastPageURL(); }
  const std::string& ErrorPageURL() const { return host_->ErrorPageURL(); }
  WkeWebView GetWebView() const { return host_->View(); }

  // ---- toolkit::Control ----
  void SetPos(const toolkit::Rect& rect) override;
  void OnAttach(toolkit::ControlHost& host) override;
  void OnDetach() override;

 private:
  std::unique_ptr<IWebViewHost> host_;
  toolkit::SkinWindow* window_ = nullptr;
};
