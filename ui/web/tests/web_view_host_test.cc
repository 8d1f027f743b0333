// The web view core against real pages on 127.0.0.1 in a real window.
#include <gtest/gtest.h>

#include "gui_harness.h"
#include "page_server.h"
#include "recording_owner.h"
#include "text.h"
#include "web_engine.h"
#include "web_view_host.h"

using namespace web_test;

namespace {

std::wstring W(const std::string& text) { return Utf8ToWide(text); }

std::string CurrentUri(const CWebViewHost& host) {
  const char* uri = webkit_web_view_get_uri(host.View());
  return uri ? uri : "";
}

class WebViewHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    host_ = std::make_unique<CWebViewHost>(nullptr);
    host_->SetOwner(&owner_);
  }
  void TearDown() override { host_.reset(); }

  // Shows the view in a window at the web area's place and loads path.
  void ShowPage(const std::string& path) {
    host_->AttachTo(window_.Overlay());
    host_->SetRect(10, 40, 510, 328);
    ASSERT_TRUE(window_.Show());
    host_->SetPageURL(W(server_.Url(path)));
    ASSERT_TRUE(Pump([&] { return owner_.CountFinishes(WkeLoadingResult::kSucceeded) > 0; }));
    ASSERT_EQ(CurrentUri(*host_), server_.Url(path));
  }

  PageServer server_;
  RecordingOwner owner_;
  TestWindow window_;
  std::unique_ptr<CWebViewHost> host_;
};

TEST_F(WebViewHostTest, EmptyAddressExperiment) {
  host_->SetPageURL(L"");
  PumpFor(2s);
  for (auto& f : owner_.finishes) printf("finish %s %d %s\n", WideToUtf8(f.url).c_str(), (int)f.result, WideToUtf8(f.reason).c_str());
  printf("uri=%s last=%s\n", CurrentUri(*host_).c_str(), WideToUtf8(host_->LastPageURL()).c_str());
}

TEST_F(WebViewHostTest, PageEventsReachTheOwner) {
  server_.Serve("/page", "<html><head><title>首页</title></head><body>hello</body></html>");
  ShowPage("/page");
  EXPECT_TRUE(Pump([&] { return !owner_.ready.empty(); }));
  Pump([&] { return !owner_.titles.empty(); }, 3s);
  ASSERT_FALSE(owner_.titles.empty());
  EXPECT_EQ(owner_.titles.back(), L"首页");
  EXPECT_EQ(owner_.urls.back(), W(server_.Url("/page")));
  EXPECT_EQ(owner_.ready.back(), W(server_.Url("/page")));
  EXPECT_EQ(host_->LastPageURL(), W(server_.Url("/page")));
  for (const auto& hit : server_.Hits()) EXPECT_EQ(hit.user_agent, kWebUserAgent) << hit.path;
}

TEST_F(WebViewHostTest, ScriptBridgeAnswers) {
  server_.Serve("/page", "<html><body>bridge</body></html>");
  ShowPage("/page");
  auto refresh = RunScript(host_->View(), "jsToNative('Refresh', '')");
  ASSERT_TRUE(refresh.ok) << refresh.error;
  ASSERT_TRUE(refresh.text.has_value());
  EXPECT_EQ(*refresh.text, "");
  auto echo = RunScript(host_->View(), "jsToNative('echo', '你好')");
  EXPECT_EQ(echo.text.value_or("<none>"), "回声:你好");
}

TEST_F(WebViewHostTest, NewWindowExperiment) {
  server_.Serve("/page",
                "<html><body style='margin:0'><a id=l href='" + server_.Url("/other") +
                    "' target=_blank style='display:block;width:500px;height:140px;background:#ccc'>link</a>"
                    "<button style='display:block;width:500px;height:140px' "
                    "onclick=\"window.open('" + server_.Url("/popup") + "')\">open</button></body></html>");
  ShowPage("/page");
  PumpFor(500ms);
  int x, y;
  ASSERT_TRUE(ScreenPoint(GTK_WIDGET(host_->View()), 100, 50, &x, &y));
  ASSERT_TRUE(ClickAt(x, y));
  Pump([&] { return !owner_.new_views.empty(); }, 5s);
  ASSERT_TRUE(ScreenPoint(GTK_WIDGET(host_->View()), 100, 200, &x, &y));
  ASSERT_TRUE(ClickAt(x, y));
  Pump([&] { return owner_.new_views.size() >= 2; }, 5s);
  for (auto& v : owner_.new_views) printf("new view type=%d url=%s target=%s\n", (int)v.navigationType, WideToUtf8(v.url).c_str(), WideToUtf8(v.target).c_str());
  PumpFor(1s);
  for (auto& s : BrowserOpened()) printf("opened %s\n", s.c_str());
}

}  // namespace
