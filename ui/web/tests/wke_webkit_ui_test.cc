// The web control inside a real skinned window, set up the way the main
// window does it: find _WEB_, create the control, give it the layout's URL,
// set the owner, reload, and add it to the container.
#include "ui/web/wke_webkit_ui.h"

#include <gtest/gtest.h>

#include "tests/support/sandbox.h"
#include "ui/toolkit/control_factory.h"
#include "ui/toolkit/skin_window_gtk.h"
#include "ui/toolkit/toolkit.h"
#include "ui/web/tests/gui_harness.h"
#include "ui/web/tests/page_server.h"
#include "ui/web/tests/recording_owner.h"
#include "ui/web/web_view_registry_webkitgtk.h"

using namespace web_test;

namespace {

std::string CurrentUri(WkeWebView view) {
  const char* uri = webkit_web_view_get_uri(view);
  return uri ? uri : "";
}

class WebWindow : public toolkit::SkinWindow {
 public:
  explicit WebWindow(IWkeCallback* owner) : owner_(owner) {}
  std::string GetWindowClassName() const override { return "_WEBTEST_"; }
  std::string GetSkinFile() const override { return "web.xml"; }
  void InitWindow() override {
    CWkeWebkitUI::InitializeWebEngine();
    toolkit::Control* container = FindControl("_WEB_");
    auto control = std::make_unique<CWkeWebkitUI>();
    web_ = control.get();
    const std::string url = container ? container->GetCustomAttribute("URL").value_or("") : "";
    web_->SetPageURL(url);
    web_->SetPageCallback(owner_);
    web_->ReloadPage();
    if (container) container->Add(std::move(control));
  }
  CWkeWebkitUI* Web() const { return web_; }

 private:
  IWkeCallback* owner_;
  CWkeWebkitUI* web_ = nullptr;
};

class WkeWebkitUITest : public testing_support::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    toolkit::SetResourcePath(Sandbox());
    toolkit::SetResourceZip("");
  }

  // Writes the layout with _WEB_ at the main window's place and opens it.
  void Open(const std::string& web_attributes) {
    testing_support::WriteFileBytes(
        Sandbox() / "web.xml",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<Window size=\"875,565\" caption=\"0,0,0,30\"><Container bkcolor=\"#FF203040\">"
        "<Container name=\"_WEB_\" float=\"true\" pos=\"10,40,510,328\" " +
            web_attributes + " /></Container></Window>");
    window_ = std::make_unique<WebWindow>(&owner_);
    ASSERT_TRUE(window_->Create(nullptr, "web test"));
    window_->MoveWindow(0, 0);
    window_->ShowWindow();
    ASSERT_TRUE(
        Pump([&] { return gtk_widget_get_mapped(GTK_WIDGET(toolkit::GtkHandle(*window_))); }, 5s));
    ASSERT_NE(window_->Web(), nullptr);
  }

  void TearDown() override {
    if (window_) window_->DestroyWindow();
    window_.reset();
    SandboxTest::TearDown();
  }

  WkeWebView View() const { return window_->Web()->GetWebView(); }

  PageServer server_;
  RecordingOwner owner_;
  std::unique_ptr<WebWindow> window_;
};

TEST_F(WkeWebkitUITest, AWebAreaWithoutUrlLoadsTheEmptyAddress) {
  Open("");
  ASSERT_TRUE(Pump([&] { return owner_.CountFinishes(WkeLoadingResult::kSucceeded) > 0; }));
  EXPECT_TRUE(window_->Web()->PageURL().empty());
  EXPECT_EQ(CurrentUri(View()), "about:blank");
  EXPECT_EQ(owner_.CountFinishes(WkeLoadingResult::kFailed), 0);
  EXPECT_EQ(owner_.sources.size(), owner_.titles.size());
}

TEST_F(WkeWebkitUITest, TheLayoutsPageFillsTheWebAreaAndTakesClicks) {
  server_.Serve("/page",
                "<html><head><title>start</title></head><body style='margin:0;height:100%' "
                "onclick=\"document.title = 'click ' + event.clientX + ' ' + "
                "event.clientY\">page</body></html>");
  Open("URL=\"" + server_.Url("/page") + "\"");
  ASSERT_TRUE(Pump([&] {
    return CurrentUri(View()) == server_.Url("/page") &&
           owner_.CountFinishes(WkeLoadingResult::kSucceeded) > 0;
  }));
  EXPECT_EQ(window_->Web()->PageURL(), server_.Url("/page"));
  // Events name the control as their source.
  ASSERT_TRUE(Pump([&] { return !owner_.titles.empty(); }));
  EXPECT_EQ(owner_.sources.back(), window_->Web());

  GtkWidget* view = GTK_WIDGET(View());
  ASSERT_TRUE(Pump(
      [&] {
        int x = -1, y = -1;
        gtk_widget_translate_coordinates(view, gtk_widget_get_toplevel(view), 0, 0, &x, &y);
        return x == 10 && y == 40 && gtk_widget_get_allocated_width(view) == 500 &&
               gtk_widget_get_allocated_height(view) == 288;
      },
      5s));
  int screen_x = 0, screen_y = 0;
  ASSERT_TRUE(ScreenPoint(view, 250, 144, &screen_x, &screen_y));
  ASSERT_TRUE(ClickAt(screen_x, screen_y));
  ASSERT_TRUE(Pump([&] { return owner_.titles.back() == "click 250 144"; }));
}

TEST_F(WkeWebkitUITest, TheControlAnswersItsClassNameAndKind) {
  Open("");
  CWkeWebkitUI* web = window_->Web();
  EXPECT_EQ(web->ClassName(), "WkeWebkitUI");
  EXPECT_EQ(web->Kind(), toolkit::ControlKind::kCustom);
  EXPECT_TRUE(web->TakesPress());  // its presses are the page's, never a window drag
  EXPECT_EQ(toolkit::As<toolkit::Button>(web), nullptr);
  // Layouts can name the type too once the engine is initialised.
  ASSERT_TRUE(toolkit::IsControlTypeRegistered("WkeWebkitUI"));
  auto made = toolkit::CreateRegisteredControl("WkeWebkitUI");
  ASSERT_NE(made, nullptr);
  EXPECT_NE(toolkit::As<CWkeWebkitUI>(made.get()), nullptr);
}

TEST_F(WkeWebkitUITest, ClosingTheWindowReleasesTheView) {
  server_.Serve("/page", "<html><body>bye</body></html>");
  Open("URL=\"" + server_.Url("/page") + "\"");
  ASSERT_TRUE(Pump([&] { return owner_.CountFinishes(WkeLoadingResult::kSucceeded) > 0; }));
  WkeWebView view = View();
  g_object_ref(view);
  ASSERT_NE(FindWebView(view), nullptr);
  window_->DestroyWindow();
  window_.reset();
  // The layout and its control are gone with the window; so is the registry entry.
  EXPECT_EQ(FindWebView(view), nullptr);
  g_object_unref(view);
  PumpFor(200ms);
}

}  // namespace
