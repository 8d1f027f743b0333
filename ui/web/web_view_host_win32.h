// The web view host on Windows: a child window over the control's rectangle
// (held above the layered window by the toolkit) that embeds MSHTML, or, when
// no engine can start, shows a native notice with a button that opens the
// page in the default browser.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "ui/web/mshtml_browser_mshtml.h"
#include "ui/web/page_engine.h"
#include "ui/web/page_host.h"
#include "ui/web/web_view_host.h"

// The page area's window class; tests find the notice inside it.
inline constexpr wchar_t kWebPageWindowClass[] = L"BrambleWebPage";
// The notice's button, as a child id of that window.
inline constexpr int kOpenInBrowserButtonId = 1001;

class CWebViewHost final : public IWebViewHost, private IPageEngine {
 public:
  explicit CWebViewHost(CWkeWebkitUI* control);
  ~CWebViewHost() override;
  CWebViewHost(const CWebViewHost&) = delete;
  CWebViewHost& operator=(const CWebViewHost&) = delete;

  // No WebKit view exists on Windows.
  WkeWebView View() const override { return nullptr; }
  void SetOwner(IWkeCallback* owner) override { page_.SetOwner(owner); }

  void SetPageURL(std::string_view url) override { page_.SetPageURL(url); }
  void ReloadPage() override { page_.ReloadPage(); }
  void LoadPage(std::string_view url) override { page_.LoadPage(url); }

  const std::string& PageURL() const override { return page_.PageURL(); }
  const std::string& LastPageURL() const override { return page_.LastPageURL(); }
  const std::string& ErrorPageURL() const override { return page_.ErrorPageURL(); }

  void AddToWindow(toolkit::SkinWindow& window, toolkit::Control& anchor) override;
  void RemoveFromWindow(toolkit::SkinWindow& window) override;
  void SetName(const std::string& name) override;

 private:
  static LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  // ---- IPageEngine ----
  void Navigate(const std::string& url) override;
  void OfferScriptBridge(const std::string& token) override;

  void ShowNotice();
  void PlaceNotice(int width, int height);
  void OpenPageInBrowser();
  void Release();

  CPageHost page_;
  HWND frame_ = nullptr;
  std::unique_ptr<CMshtmlBrowser> browser_;
  HWND noticeText_ = nullptr;
  HWND noticeButton_ = nullptr;
  HFONT textFont_ = nullptr;
  HFONT buttonFont_ = nullptr;
  HBRUSH background_ = nullptr;
};
