// The web control in the real main window layout under Wine, set up as the
// main window does it. Wine here has no HTML engine (no Gecko; the tests
// also turn MSHTML off), so the page area must show the native notice, its
// button must hand the page's address to the browser, and the rest of the
// window must work as before.
#include <windows.h>

#include <string>
#include <vector>

#include "base/core/text.h"
#include "ui/toolkit/skin_window_win32.h"
#include "ui/toolkit/tests/gui_support.h"
#include "ui/web/browser_launcher.h"
#include "ui/web/mshtml_browser_mshtml.h"
#include "ui/web/web_notice_texts.h"
#include "ui/web/web_view_host_win32.h"
#include "ui/web/wke_browser_owner.h"
#include "ui/web/wke_webkit_ui.h"

namespace guitest {
namespace {

using namespace std::chrono_literals;

class WebLayoutWindow : public LayoutWindow {
 public:
  WebLayoutWindow() : LayoutWindow("downloader.xml") {}
  void InitWindow() override {
    CWkeWebkitUI::InitializeWebEngine();
    toolkit::Control* container = FindControl("_WEB_");
    auto control = std::make_unique<CWkeWebkitUI>();
    web = control.get();
    url = container ? container->GetCustomAttribute("URL").value_or("") : "";
    web->SetPageURL(url);
    web->SetPageCallback(&owner);
    web->ReloadPage();
    if (container) container->Add(std::move(control));
  }

  CWkeBrowserOwner owner;
  CWkeWebkitUI* web = nullptr;
  std::string url;
};

BOOL CALLBACK FindPageArea(HWND top, LPARAM found) {
  HWND area = FindWindowExW(top, nullptr, kWebPageWindowClass, nullptr);
  if (!area) return TRUE;
  // The callback's parameter is where EnumThreadWindows hands our slot back.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  *reinterpret_cast<HWND*>(found) = area;
  return FALSE;
}

// The page area's window: a child of the holder the toolkit keeps over _WEB_.
HWND PageArea() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &FindPageArea, reinterpret_cast<LPARAM>(&found));
  return found;
}

std::string TextOf(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return WideToUtf8(text);
}

toolkit::Rect ScreenRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return {r.left, r.top, r.right, r.bottom};
}

class WebViewGuiTest : public GuiTest {
 protected:
  void SetUp() override {
    if (MshtmlAvailable()) GTEST_SKIP() << "this Wine has an HTML engine: no notice to check";
    SetBrowserLaunchForTesting([this](const std::string& address) {
      launched.push_back(address);
      return Outcome::Ok();
    });
  }
  void TearDown() override {
    SetBrowserLaunchForTesting(nullptr);
    GuiTest::TearDown();
  }

  std::vector<std::string> launched;
};

TEST_F(WebViewGuiTest, WithoutAnEngineThePageAreaShowsANoticeThatOpensThePageInTheBrowser) {
  WebLayoutWindow window;
  ASSERT_TRUE(window.Create(nullptr, "web notice"));
  ASSERT_NE(window.web, nullptr);
  ASSERT_FALSE(window.url.empty());
  EXPECT_EQ(window.web->PageURL(), window.url);
  const toolkit::Rect at = ShowAt(window, "web notice", 40, 30);
  const toolkit::Rect web = window.FindControl("_WEB_")->Pos().Offset(at.left, at.top);

  HWND area = PageArea();
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(IsWindowVisible(area));
  EXPECT_EQ(ScreenRect(area), web);
  HWND text = FindWindowExW(area, nullptr, L"STATIC", nullptr);
  HWND button = GetDlgItem(area, kOpenInBrowserButtonId);
  ASSERT_NE(text, nullptr);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(TextOf(text), texts::kWebPageUnavailable);
  EXPECT_EQ(TextOf(button), texts::kOpenPageInBrowser);
  EXPECT_TRUE(IsWindowVisible(text));
  EXPECT_TRUE(IsWindowVisible(button));

  // On screen: the page area's dark ground, the notice's light text on it.
  PumpFor(300ms);
  Screen screen(web.left, web.top, web.Width(), web.Height());
  ASSERT_TRUE(screen.Ok());
  const int area_pixels = web.Width() * web.Height();
  EXPECT_GT(screen.Count(web.left, web.top, web.right, web.bottom, {0x14, 0x1C, 0x24}, 6),
            area_pixels * 3 / 4);
  const toolkit::Rect line = ScreenRect(text);
  EXPECT_GT(screen.Count(line.left, line.top, line.right, line.bottom, {0xE9, 0xDC, 0xC0}, 40), 30);

  // The button, clicked as a player would: the page goes to the browser.
  const toolkit::Rect press = ScreenRect(button);
  Xdotool("mousemove " + Point((press.left + press.right) / 2, (press.top + press.bottom) / 2) +
          " click 1");
  EXPECT_TRUE(PumpUntil([&] { return !launched.empty(); }, 5s));
  EXPECT_EQ(launched, std::vector<std::string>{window.url});

  // The rest of the window is untouched by the missing engine.
  const toolkit::Rect start = window.FindControl("btnStart")->Pos().Offset(at.left, at.top);
  Xdotool("mousemove " + Point(start.left + 30, start.top + 10) + " click 1");
  EXPECT_TRUE(PumpUntil([&] { return CountNotes(window, "click:btnStart") == 1; }, 5s));

  // Hidden with its container, and let go with the window.
  window.FindControl("_WEB_")->SetVisible(false);
  EXPECT_FALSE(IsWindowVisible(area));
  window.DestroyWindow();
  PumpFor(100ms);
  EXPECT_FALSE(IsWindow(area));
}

}  // namespace
}  // namespace guitest
