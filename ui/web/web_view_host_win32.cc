#include "ui/web/web_view_host_win32.h"

#include "base/core/text.h"
#include "base/core/window_class_win32.h"
#include "base/log/log_file.h"
#include "ui/toolkit/skin_window_win32.h"
#include "ui/web/browser_launcher.h"
#include "ui/web/web_engine.h"
#include "ui/web/web_notice_texts.h"

namespace {

// The error page's colours, so the notice looks like the page area's own.
constexpr COLORREF kBackground = RGB(0x14, 0x1C, 0x24);
constexpr COLORREF kTextColour = RGB(0xE9, 0xDC, 0xC0);
constexpr int kButtonWidth = 150;
constexpr int kButtonHeight = 32;
constexpr char kNoticeFace[] = "微软雅黑";

}  // namespace

std::unique_ptr<IWebViewHost> CreateWebViewHost(CWkeWebkitUI* control) {
  return std::make_unique<CWebViewHost>(control);
}

CWebViewHost::CWebViewHost(CWkeWebkitUI* control)
    : page_(control, *this, ErrorPageAddress(), ScriptOrigin()) {
  background_ = CreateSolidBrush(kBackground);
  // A failure shows as CreateWindowExW's.
  (void)RegisterProgramWindowClass(kWebPageWindowClass, &FrameProc,
                                   LoadCursorW(nullptr, IDC_ARROW));
  // A popup until the toolkit makes it the child of the window's holder; it
  // exists from the start so that the page can load before it is placed.
  frame_ = CreateWindowExW(0, kWebPageWindowClass, L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 500, 288,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!frame_) {
    CLogFile::Instance().Write("web view: CreateWindowExW failed (%lu)\r\n", GetLastError());
    return;
  }
  SetWindowLongPtrW(frame_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  if (StartWebEngine()) browser_ = CMshtmlBrowser::Create(frame_, page_);
  if (!browser_) ShowNotice();
}

CWebViewHost::~CWebViewHost() {
  Release();
  if (textFont_) DeleteObject(textFont_);
  if (buttonFont_) DeleteObject(buttonFont_);
  if (background_) DeleteObject(background_);
}

void CWebViewHost::Release() {
  browser_.reset();
  if (frame_ && IsWindow(frame_)) {
    SetWindowLongPtrW(frame_, GWLP_USERDATA, 0);
    DestroyWindow(frame_);
  }
  frame_ = nullptr;
  noticeText_ = noticeButton_ = nullptr;
}

void CWebViewHost::AddToWindow(toolkit::SkinWindow& window, toolkit::Control& anchor) {
  toolkit::AddNativeChild(window, anchor, frame_);
}

void CWebViewHost::RemoveFromWindow(toolkit::SkinWindow& window) {
  // The toolkit destroys the frame with its holder: the browser inside goes first.
  browser_.reset();
  HWND frame = frame_;
  if (frame) SetWindowLongPtrW(frame, GWLP_USERDATA, 0);
  frame_ = nullptr;
  noticeText_ = noticeButton_ = nullptr;
  toolkit::RemoveNativeChild(window, frame);
}

void CWebViewHost::SetName(const std::string& name) {
  if (frame_) SetWindowTextW(frame_, Utf8ToWide(name).c_str());
}

void CWebViewHost::Navigate(const std::string& url) {
  if (browser_) browser_->Navigate(url);
}

void CWebViewHost::OfferScriptBridge(const std::string& token) {
  if (browser_) browser_->OfferScriptBridge(token);
}

void CWebViewHost::ShowNotice() {
  // The product's face, else one with Chinese glyphs, as the window's texts.
  textFont_ = toolkit::CreateLayoutFontHandle({kNoticeFace, 18});
  buttonFont_ = toolkit::CreateLayoutFontHandle({kNoticeFace, 14});
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  noticeText_ = CreateWindowExW(0, L"STATIC", Utf8ToWide(texts::kWebPageUnavailable).c_str(),
                                WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX, 0, 0, 10, 10,
                                frame_, nullptr, instance, nullptr);
  noticeButton_ = CreateWindowExW(
      0, L"BUTTON", Utf8ToWide(texts::kOpenPageInBrowser).c_str(),
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 10, 10, frame_,
      // A child's id travels where a menu handle would: Win32's own convention.
      // NOLINTNEXTLINE(performance-no-int-to-ptr)
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kOpenInBrowserButtonId)), instance, nullptr);
  SendMessageW(noticeText_, WM_SETFONT, reinterpret_cast<WPARAM>(textFont_), FALSE);
  SendMessageW(noticeButton_, WM_SETFONT, reinterpret_cast<WPARAM>(buttonFont_), FALSE);
  RECT client{};
  GetClientRect(frame_, &client);
  PlaceNotice(client.right, client.bottom);
}

void CWebViewHost::PlaceNotice(int width, int height) {
  if (!noticeText_ || !noticeButton_) return;
  const int textHeight = 28;
  const int gap = 18;
  const int top = (height - textHeight - gap - kButtonHeight) / 2;
  MoveWindow(noticeText_, 0, top, width, textHeight, TRUE);
  MoveWindow(noticeButton_, (width - kButtonWidth) / 2, top + textHeight + gap, kButtonWidth,
             kButtonHeight, TRUE);
}

void CWebViewHost::OpenPageInBrowser() {
  // The page the view would show: the last real page, else the one it was given.
  const std::string& address = page_.LastPageURL().empty() ? page_.PageURL() : page_.LastPageURL();
  OpenInDefaultBrowser(address);
}

LRESULT CALLBACK CWebViewHost::FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The window's user data is where Win32 keeps the host's pointer.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  auto* self = reinterpret_cast<CWebViewHost*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_SIZE:
      if (self->browser_) self->browser_->Resize(LOWORD(lParam), HIWORD(lParam));
      self->PlaceNotice(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(hwnd, &client);
      // The message's wParam is the drawing context.
      // NOLINTNEXTLINE(performance-no-int-to-ptr)
      FillRect(reinterpret_cast<HDC>(wParam), &client, self->background_);
      return 1;
    }
    case WM_CTLCOLORSTATIC: {
      // The message's wParam is the drawing context.
      // NOLINTNEXTLINE(performance-no-int-to-ptr)
      auto* dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, kTextColour);
      SetBkColor(dc, kBackground);
      return reinterpret_cast<LRESULT>(self->background_);
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kOpenInBrowserButtonId && HIWORD(wParam) == BN_CLICKED) {
        self->OpenPageInBrowser();
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}
