// The web control's rules over a frame-by-frame engine, driven by a fake
// engine: which documents get jsToNative and what it answers, the error page
// after a failed load, new windows and downloads.
#include "ui/web/page_host.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/web/browser_launcher.h"
#include "ui/web/tests/fake_page_engine.h"
#include "ui/web/tests/recording_owner.h"

namespace {

const std::string kOrigin = "http://127.0.0.1:18082";
const std::string kPage = "http://127.0.0.1:18082/";
const std::string kNews = "http://127.0.0.1:18082/news";
const std::string kElsewhere = "http://127.0.0.2:18082/";
const std::string kError = "file:///C:\\kestrane\\downloader\\error.html";
// The same file as the engine reports it back.
const std::string kErrorAsReported = "file:///C:/Kestrane/downloader/error.html";

using Args = std::vector<std::optional<std::string>>;

class PageHostTest : public ::testing::Test {
 protected:
  // control_ serves only as an identity: the owner's events are expected to name this same
  // pointer, built from marker_'s address.
  PageHostTest() : control_(reinterpret_cast<CWkeWebkitUI*>(&marker_)) {
    host_.SetOwner(&owner_);
    SetBrowserLaunchForTesting([this](const std::string& address) {
      launched_.push_back(address);
      return Outcome::Ok();
    });
  }
  ~PageHostTest() override { SetBrowserLaunchForTesting(nullptr); }

  // The main frame goes to url and finishes it, as the engine reports it.
  void Show(const std::string& url) {
    // A failed ASSERT here only leaves Show; the calling test goes on to its next line.
    ASSERT_TRUE(host_.BeforeNavigate(url, true));
    host_.NavigateComplete(url, true);
    host_.DocumentComplete(url, true);
  }
  // The most recently offered token, or an empty string when none was offered yet.
  std::string Token() const { return engine_.tokens.empty() ? "" : engine_.tokens.back(); }

  int marker_ = 0;
  CWkeWebkitUI* control_;
  FakePageEngine engine_;
  RecordingOwner owner_;
  // Declared after control_, engine_ and owner_: members are built in declaration order, so host_
  // is given objects that already exist and is destroyed before them.
  CPageHost host_{control_, engine_, kError, kOrigin};
  std::vector<std::string> launched_;
};

// Only the main frame of the same scheme, host and port, or the error page, is offered the bridge;
// the error page matches both as configured and as the engine reports it back, with forward
// slashes and different letter case.
TEST_F(PageHostTest, OnlyThePublishersMainFrameAndTheErrorPageGetJsToNative) {
  const struct {
    std::string url;
    bool mainFrame;
    bool offered;
  } cases[] = {
      {kPage, true, true},
      {kNews, true, true},
      {kElsewhere, true, false},
      {"http://127.0.0.1:18083/", true, false},  // another port is another origin
      {"https://127.0.0.1:18082/", true, false},
      {kPage, false, false},  // a frame, even of the publisher's own
      {kError, true, true},
      {kErrorAsReported, true, true},
      {"file:///C:/other/page.html", true, false},
      {"about:blank", true, false},
  };
  for (const auto& row : cases) {
    engine_.tokens.clear();
    host_.BeforeNavigate(row.url, row.mainFrame);
    host_.NavigateComplete(row.url, row.mainFrame);
    host_.DocumentComplete(row.url, row.mainFrame);
    EXPECT_EQ(engine_.tokens.size(), row.offered ? 1u : 0u) << row.url << " " << row.mainFrame;
    if (row.mainFrame) {
      // Checked only on main-frame rows, since ScriptBridgeOffered describes the main frame's
      // document.
      EXPECT_EQ(host_.ScriptBridgeOffered(), row.offered) << row.url;
    }
  }
}

// Arguments are method then argument. Exactly two strings reach the owner; any other count or a
// number in either place returns nullopt without calling it. "Refresh" in another case reaches the
// owner as an ordinary method.
TEST_F(PageHostTest, JsToNativeAnswersAsTheBridgeDoes) {
  Show(kPage);
  const std::string token = Token();
  ASSERT_FALSE(token.empty());
  const struct {
    const char* name;
    Args args;
    std::optional<std::string> reply;
    bool reachesOwner;
  } cases[] = {
      {"owner's answer", {"echo", "你好"}, "回声:你好", true},
      {"owner's empty text", {"close", ""}, "", true},
      {"owner's undefined", {"undefined", "x"}, std::nullopt, true},
      {"other case is no reload", {"Refresh", ""}, "", true},
      {"one argument", {"echo"}, std::nullopt, false},
      {"three arguments", {"echo", "a", "b"}, std::nullopt, false},
      {"no arguments", {}, std::nullopt, false},
      {"a number", {"echo", std::nullopt}, std::nullopt, false},
      {"a number first", {std::nullopt, "a"}, std::nullopt, false},
  };
  for (const auto& row : cases) {
    owner_.calls.clear();
    EXPECT_EQ(host_.ScriptCall(token, row.args), row.reply) << row.name;
    EXPECT_EQ(owner_.calls.size(), row.reachesOwner ? 1u : 0u) << row.name;
  }
}

TEST_F(PageHostTest, JsToNativeNeedsTheCurrentDocumentsToken) {
  Show(kPage);
  const std::string first = Token();
  // A wrong or empty token returns nullopt, like a call with no bridge at all.
  EXPECT_EQ(host_.ScriptCall("guess", {"echo", "a"}), std::nullopt);
  EXPECT_EQ(host_.ScriptCall("", {"echo", "a"}), std::nullopt);
  // Moving on leaves the old document's secret behind, even on the same origin.
  Show(kNews);
  ASSERT_NE(Token(), first);
  EXPECT_EQ(host_.ScriptCall(first, {"echo", "a"}), std::nullopt);
  EXPECT_EQ(host_.ScriptCall(Token(), {"echo", "a"}), "回声:a");
  // A page elsewhere has no jsToNative at all.
  const std::string last = Token();
  Show(kElsewhere);
  EXPECT_EQ(host_.ScriptCall(last, {"echo", "a"}), std::nullopt);
  // Of all the calls above, only the echo with the current token reached the owner.
  EXPECT_TRUE(owner_.calls.size() == 1);
}

// refresh is handled by the host itself: it returns undefined, does not reach the owner, and
// reloads kNews, the last page shown, rather than the address given to SetPageURL.
TEST_F(PageHostTest, RefreshReloadsTheLastRealPageAndLongTextsAreCut) {
  host_.SetPageURL(kPage);
  Show(kPage);
  Show(kNews);
  engine_.navigations.clear();
  EXPECT_EQ(host_.ScriptCall(Token(), {"refresh", ""}), std::nullopt);
  EXPECT_EQ(engine_.navigations, std::vector<std::string>{kNews});
  EXPECT_TRUE(owner_.calls.empty());

  // Both texts are cut to kMaxScriptCharacters characters: 20000 'm' become 16383 bytes, and 20000
  // copies of the three-byte "长" become 16383 characters, 49149 bytes.
  std::string method(20000, 'm');
  std::string argument;
  for (int i = 0; i < 20000; ++i) argument += "长";
  host_.ScriptCall(Token(), {method, argument});
  ASSERT_EQ(owner_.calls.size(), 1u);
  EXPECT_EQ(owner_.calls[0].method.size(), 16383u);
  EXPECT_EQ(owner_.calls[0].argument.size(), 16383u * 3);
}

// A failed main-frame load cancels the engine's own error page, sends the engine to kError and
// reports kFailed for the page. The error page then counts as a success, yet LastPageURL stays
// kPage, so refresh goes back to the page that failed.
TEST_F(PageHostTest, AFailedMainFrameLoadShowsTheErrorPageAndRefreshGoesBack) {
  host_.SetPageURL(kPage);
  ASSERT_TRUE(host_.BeforeNavigate(kPage, true));
  engine_.navigations.clear();
  EXPECT_TRUE(host_.NavigateError(kPage, true, 404));  // the engine's own error page cancelled
  EXPECT_EQ(engine_.navigations, std::vector<std::string>{kError});
  ASSERT_EQ(owner_.finishes.size(), 1u);
  EXPECT_EQ(owner_.finishes[0].result, WkeLoadingResult::kFailed);
  EXPECT_EQ(owner_.finishes[0].url, kPage);

  Show(kErrorAsReported);
  EXPECT_EQ(owner_.CountFinishes(WkeLoadingResult::kSucceeded), 1);
  EXPECT_EQ(host_.LastPageURL(), kPage);
  engine_.navigations.clear();
  host_.ScriptCall(Token(), {"refresh", ""});
  EXPECT_EQ(engine_.navigations, std::vector<std::string>{kPage});
}

TEST_F(PageHostTest, FailuresThatShowNoErrorPage) {
  host_.SetPageURL(kPage);
  Show(kPage);
  engine_.navigations.clear();
  // A frame's failure is the frame's: the engine shows it there.
  EXPECT_FALSE(host_.NavigateError("http://127.0.0.1:18082/ad", false, 500));
  EXPECT_TRUE(engine_.navigations.empty());
  EXPECT_TRUE(owner_.finishes.size() == 1);  // the page's own success only

  // The error page's own failure asks for nothing more.
  ASSERT_TRUE(host_.BeforeNavigate(kNews, true));
  // kNews fails and the error page is shown once; the error page's own failure is cancelled but
  // asks for no further navigation, and LastPageURL stays kNews.
  EXPECT_TRUE(host_.NavigateError(kNews, true, static_cast<long>(0x800C0005)));
  ASSERT_EQ(engine_.navigations, std::vector<std::string>{kError});
  ASSERT_TRUE(host_.BeforeNavigate(kError, true));
  EXPECT_TRUE(host_.NavigateError(kError, true, static_cast<long>(0x800C000D)));
  EXPECT_EQ(engine_.navigations.size(), 1u);
  EXPECT_EQ(host_.LastPageURL(), kNews);
}

// NavigateComplete names a different address than the pending load, so the following
// DocumentComplete reports no finish and offers no token.
TEST_F(PageHostTest, ADocumentOfAnOldLoadIsNoSuccess) {
  ASSERT_TRUE(host_.BeforeNavigate(kPage, true));
  host_.NavigateComplete(kNews, true);
  host_.DocumentComplete(kPage, true);
  EXPECT_TRUE(owner_.finishes.empty());
  EXPECT_TRUE(engine_.tokens.empty());
}

// NewWindow always returns true, cancelling the window; only user-initiated web addresses are
// launched, and with no owner set nothing is launched at all.
TEST_F(PageHostTest, NewWindowsNeverOpenHereFollowedLinksGoToTheBrowser) {
  const struct {
    std::string url;
    bool userInitiated;
    std::vector<std::string> launched;
  } cases[] = {
      {"http://127.0.0.1:18082/more", true, {"http://127.0.0.1:18082/more"}},
      {"https://127.0.0.2/shop", true, {"https://127.0.0.2/shop"}},
      {"http://127.0.0.1:18082/popup", false, {}},  // a script's window.open
      {"file:///C:/Windows/win.ini", true, {}},     // never anything but the web
  };
  for (const auto& row : cases) {
    launched_.clear();
    EXPECT_TRUE(host_.NewWindow(row.url, row.userInitiated)) << row.url;
    EXPECT_EQ(launched_, row.launched) << row.url;
  }
  host_.SetOwner(nullptr);
  launched_.clear();
  EXPECT_TRUE(host_.NewWindow("http://127.0.0.1/x", true));
  EXPECT_TRUE(launched_.empty());
}

// Download returns true, refusing the file. A main-frame navigation the owner blocks returns
// false, reports kCanceled and leaves LastPageURL at the page shown before it.
TEST_F(PageHostTest, DownloadsAreRefusedAndRefusedNavigationsCancelled) {
  Show(kPage);
  EXPECT_TRUE(host_.Download("http://127.0.0.1:18082/setup.exe"));
  owner_.blocked = "/blocked";
  EXPECT_FALSE(host_.BeforeNavigate("http://127.0.0.1:18082/blocked", true));
  ASSERT_FALSE(owner_.finishes.empty());
  EXPECT_EQ(owner_.finishes.back().result, WkeLoadingResult::kCanceled);
  EXPECT_EQ(host_.LastPageURL(), kPage);
  // A frame's navigation is not the owner's to decide.
  EXPECT_TRUE(host_.BeforeNavigate("http://127.0.0.1:18082/blocked", false));
}

// Each event reaches the owner together with control_, the pointer the host was built with.
TEST_F(PageHostTest, EventsReachTheOwnerNamingTheControl) {
  Show(kPage);
  host_.TitleChanged("新闻");
  EXPECT_EQ(owner_.titles, std::vector<std::string>{"新闻"});
  EXPECT_EQ(owner_.sources, std::vector<CWkeWebkitUI*>{control_});
  EXPECT_EQ(owner_.urls, std::vector<std::string>{kPage});
  EXPECT_EQ(owner_.ready, std::vector<std::string>{kPage});
  EXPECT_EQ(owner_.navigations, std::vector<std::string>{kPage});
}

}  // namespace
