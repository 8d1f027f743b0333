// The web view core against real pages on 127.0.0.1 in a real window.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/log/log_file.h"
#include "ui/web/tests/gui_harness.h"
#include "ui/web/tests/page_server.h"
#include "ui/web/tests/recording_owner.h"
#include "ui/web/web_context_webkitgtk.h"
#include "ui/web/web_engine.h"
#include "ui/web/web_view_host_webkitgtk.h"
#include "ui/web/web_view_registry_webkitgtk.h"

using namespace web_test;

namespace {

std::string Repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

std::string CurrentUri(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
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

  WebKitWebView* View() const { return host_->View(); }

  // Shows the view in a window at the web area's place.
  void ShowWindow() {
    host_->AttachTo(window_.Overlay());
    host_->SetRect(kLeft, kTop, kLeft + 500, kTop + 288);
    ASSERT_TRUE(window_.Show());
  }

  // Loads path as the page address and waits for it to be shown.
  void LoadAndWait(const std::string& path) {
    const std::size_t before = owner_.finishes.size();
    host_->SetPageURL(server_.Url(path));
    ASSERT_TRUE(Pump([&] { return owner_.finishes.size() > before; }));
    ASSERT_EQ(owner_.finishes.back().result, WkeLoadingResult::kSucceeded);
    ASSERT_EQ(CurrentUri(View()), server_.Url(path));
  }

  void ShowPage(const std::string& path) {
    ShowWindow();
    LoadAndWait(path);
  }

  // Clicks the view at a point of the page.
  void ClickPage(int x, int y) {
    int screen_x = 0, screen_y = 0;
    ASSERT_TRUE(ScreenPoint(GTK_WIDGET(View()), x, y, &screen_x, &screen_y));
    ASSERT_TRUE(ClickAt(screen_x, screen_y));
  }

  static constexpr int kLeft = 10;
  static constexpr int kTop = 40;

  PageServer server_{PublisherPort()};
  RecordingOwner owner_;
  TestWindow window_;
  std::unique_ptr<CWebViewHost> host_;
};

TEST_F(WebViewHostTest, PageEventsReachTheOwner) {
  server_.Serve("/page", "<html><head><title>首页</title></head><body>hello</body></html>");
  ShowPage("/page");
  EXPECT_TRUE(Pump([&] { return !owner_.ready.empty() && !owner_.titles.empty(); }));
  EXPECT_EQ(owner_.titles.back(), "首页");
  ASSERT_FALSE(owner_.urls.empty());
  EXPECT_EQ(owner_.urls.back(), server_.Url("/page"));
  EXPECT_EQ(owner_.ready.back(), server_.Url("/page"));
  EXPECT_EQ(owner_.navigations.back(), server_.Url("/page"));
  EXPECT_EQ(host_->PageURL(), server_.Url("/page"));
  EXPECT_EQ(host_->LastPageURL(), server_.Url("/page"));
  ASSERT_FALSE(server_.Hits().empty());
  for (const auto& hit : server_.Hits()) EXPECT_EQ(hit.user_agent, kWebUserAgent) << hit.path;
}

TEST_F(WebViewHostTest, EmptyAddressShowsABlankPageNotTheErrorPage) {
  host_->SetPageURL("");
  ASSERT_TRUE(Pump([&] { return !owner_.finishes.empty(); }));
  EXPECT_EQ(owner_.finishes.front().result, WkeLoadingResult::kSucceeded);
  EXPECT_EQ(CurrentUri(View()), "about:blank");
  EXPECT_EQ(owner_.CountFinishes(WkeLoadingResult::kFailed), 0);
}

TEST_F(WebViewHostTest, FailedLoadShowsTheErrorPageAndRefreshGoesBack) {
  ShowWindow();
  server_.Fail("/flaky");
  const std::string flaky = server_.Url("/flaky");
  host_->SetPageURL(flaky);
  ASSERT_TRUE(Pump([&] {
    return CurrentUri(View()).find("error.html") != std::string::npos &&
           owner_.CountFinishes(WkeLoadingResult::kSucceeded) > 0;
  }));
  EXPECT_EQ(CurrentUri(View()), host_->ErrorPageURL());
  EXPECT_EQ(host_->LastPageURL(), flaky);
  ASSERT_EQ(owner_.CountFinishes(WkeLoadingResult::kFailed), 1);
  EXPECT_EQ(owner_.finishes.front().url, flaky);
  EXPECT_FALSE(owner_.finishes.front().reason.empty());

  // The error page's own button asks for the page again, which now answers.
  server_.Serve("/flaky", "<html><body>back again</body></html>");
  auto pressed = RunScript(View(), "document.getElementById('refresh').click(); 'pressed'");
  ASSERT_TRUE(pressed.ok) << pressed.error;
  ASSERT_TRUE(Pump([&] { return CurrentUri(View()) == flaky; }));
  ASSERT_TRUE(Pump([&] { return owner_.CountFinishes(WkeLoadingResult::kSucceeded) >= 2; }));
  EXPECT_EQ(server_.HitCount("/flaky"), 2);
}

TEST_F(WebViewHostTest, AnErrorPageThatFailsIsNotRequestedAgain) {
  server_.Fail("/page");
  server_.Fail("/error.html");
  host_->SetErrorPageURL(server_.Url("/error.html"));
  host_->SetPageURL(server_.Url("/page"));
  ASSERT_TRUE(Pump([&] { return owner_.CountFinishes(WkeLoadingResult::kFailed) == 2; }));
  // Nothing is pending that could ask for it again; a loop would show within this time.
  PumpFor(1500ms);
  EXPECT_EQ(server_.HitCount("/error.html"), 1);
  EXPECT_EQ(server_.HitCount("/page"), 1);
  EXPECT_EQ(owner_.finishes.size(), 2u);
  EXPECT_EQ(host_->LastPageURL(), server_.Url("/page"));
}

TEST_F(WebViewHostTest, RefreshReloadsTheLastPageAndReturnsUndefined) {
  server_.Serve("/page", "<html><body>first</body></html>");
  server_.Serve("/second", "<html><body>second</body></html>");
  ShowPage("/page");
  // The page moves on by itself; "refresh" follows it, not the page address.
  RunScript(View(), "location.href = '/second'");
  ASSERT_TRUE(Pump([&] {
    return CurrentUri(View()) == server_.Url("/second") &&
           owner_.CountFinishes(WkeLoadingResult::kSucceeded) == 2;
  }));
  EXPECT_EQ(host_->LastPageURL(), server_.Url("/second"));

  auto result = RunScript(View(), "jsToNative('refresh', '')");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(result.undefined);
  ASSERT_TRUE(Pump([&] { return server_.HitCount("/second") == 2; }));
  EXPECT_EQ(server_.HitCount("/page"), 1);
  EXPECT_TRUE(owner_.calls.empty());
}

TEST_F(WebViewHostTest, ScriptCallsReachTheOwnerOnlyWithTwoStrings) {
  server_.Serve("/page", "<html><body>bridge</body></html>");
  ShowPage("/page");
  const struct {
    const char* script;
    std::optional<std::string> answer;  // nullopt: undefined
    bool reaches_owner;
  } cases[] = {
      {"jsToNative('Refresh', '')", "", true},  // not the reload method: the owner's empty text
      {"jsToNative('echo', '你好')", "回声:你好", true},
      {"jsToNative('undefined', 'x')", std::nullopt, true},  // the owner's null
      {"jsToNative('refresh')", std::nullopt, false},
      {"jsToNative(1, 'a')", std::nullopt, false},
      {"jsToNative('a', 2)", std::nullopt, false},
      {"jsToNative('a', null)", std::nullopt, false},
      {"jsToNative('a', 'b', 'c')", std::nullopt, false},
      {"jsToNative()", std::nullopt, false},
  };
  for (const auto& row : cases) {
    const std::size_t calls_before = owner_.calls.size();
    auto result = RunScript(View(), row.script);
    ASSERT_TRUE(result.ok) << row.script << ": " << result.error;
    if (row.answer) {
      EXPECT_EQ(result.text.value_or("<not a string>"), *row.answer) << row.script;
    } else {
      EXPECT_TRUE(result.undefined) << row.script;
    }
    EXPECT_EQ(owner_.calls.size(), calls_before + (row.reaches_owner ? 1 : 0)) << row.script;
  }
  EXPECT_EQ(server_.HitCount("/page"), 1);  // none of them reloaded the page
}

TEST_F(WebViewHostTest, LongArgumentsAreCutTo16383Characters) {
  server_.Serve("/page", "<html><body>long</body></html>");
  ShowPage("/page");
  auto result = RunScript(View(), "jsToNative('m'.repeat(20000), '长'.repeat(20000))");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.text.value_or("<not a string>"), "");
  ASSERT_EQ(owner_.calls.size(), 1u);
  EXPECT_EQ(owner_.calls[0].method, std::string(16383, 'm'));
  EXPECT_EQ(owner_.calls[0].argument, Repeat("长", 16383));
}

// The publisher page's cookies and storage stay in the program folder, where
// the next run finds them; nothing goes to the per-user folders WebKit would
// pick by itself.
TEST_F(WebViewHostTest, WebsiteDataGoesToTheProgramFolder) {
  server_.Serve("/page",
                "<html><body>data<script>"
                "document.cookie = 'seen=kept-across-runs; max-age=86400; path=/';"
                "localStorage.setItem('notice', 'closed');"
                "</script></body></html>");
  ShowPage("/page");
  const std::filesystem::path cookies = WebDataFolder() / "cookies.sqlite";
  auto holdsCookie = [&] {
    std::ifstream in(cookies, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.find("kept-across-runs") != std::string::npos;
  };
  EXPECT_TRUE(Pump(holdsCookie)) << cookies;
  EXPECT_TRUE(Pump([] { return std::filesystem::exists(WebDataFolder() / "data"); }));
  // WebKit's own choice would be "<user folder>/<program name>".
  if (const char* own = g_get_prgname()) {
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(g_get_user_data_dir()) / own));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(g_get_user_cache_dir()) / own));
  }
}

TEST_F(WebViewHostTest, CallsFromAViewWithoutControlGetUndefined) {
  server_.Serve("/page", "<html><body>stray</body></html>");
  // A view of the same engine that no control owns.
  WebKitWebView* stray =
      WEBKIT_WEB_VIEW(g_object_ref_sink(webkit_web_view_new_with_context(WebEngineContext())));
  ASSERT_EQ(FindWebView(stray), nullptr);
  webkit_web_view_load_uri(stray, server_.Url("/page").c_str());
  ASSERT_TRUE(Pump([&] {
    return !webkit_web_view_is_loading(stray) && CurrentUri(stray) == server_.Url("/page");
  }));
  auto result = RunScript(stray, "jsToNative('Refresh', '')");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(result.undefined);
  EXPECT_TRUE(owner_.calls.empty());
  gtk_widget_destroy(GTK_WIDGET(stray));
  g_object_unref(stray);
}

// Toplevel windows of this process, tooltips and menus not counted.
int ApplicationWindows() {
  int count = 0;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item; item = item->next)
    count += gtk_window_get_window_type(GTK_WINDOW(item->data)) == GTK_WINDOW_TOPLEVEL;
  g_list_free(toplevels);
  return count;
}

TEST_F(WebViewHostTest, NewWindowRequestsOpenOnlyFollowedWebLinksInTheBrowser) {
  const std::string other = server_.Url("/other");
  const std::string popup = server_.Url("/popup");
  server_.Serve("/other", "<html><body>other</body></html>");
  server_.Serve("/popup", "<html><body>popup</body></html>");
  // Four 72-pixel bands: a file: link, a custom-scheme link, a button running
  // window.open, and a web link clicked last.
  server_.Serve(
      "/page",
      "<html><body style='margin:0'>"
      "<a href='file:///etc/hostname' target='_blank' style='display:block;height:72px'>file</a>"
      "<a href='steam://run/1' target='_blank' style='display:block;height:72px'>scheme</a>"
      "<button style='display:block;width:100%;height:72px' onclick=\"window.open('" +
          popup +
          "')\">open</button>"
          "<a href='" +
          other +
          "' target='_blank' style='display:block;height:72px'>web</a>"
          "</body></html>");
  ShowPage("/page");
  auto asked_for = [&](const std::string& url) {
    for (const auto& request : owner_.new_views)
      if (request.url == (url)) return true;
    return false;
  };
  ClickPage(200, 36);
  ClickPage(200, 108);
  ClickPage(200, 180);
  ASSERT_TRUE(Pump([&] { return asked_for(popup); }));
  ClickPage(200, 252);
  ASSERT_TRUE(Pump([&] { return asked_for(other) && !BrowserOpened().empty(); }));

  for (const auto& request : owner_.new_views) {
    // Only the followed web link counts as one; the script's window does not.
    if (request.url == (popup)) {
      EXPECT_NE(request.navigationType, WkeNavigationType::kLinkClicked);
    }
    if (request.url == (other)) {
      EXPECT_EQ(request.navigationType, WkeNavigationType::kLinkClicked);
    }
  }
  // Launches happen in click order; give a wrongly launched earlier one time to land.
  PumpFor(300ms);
  EXPECT_EQ(BrowserOpened(), std::vector<std::string>{other});
  // The view stays where it was, and no second view or window came up.
  EXPECT_EQ(CurrentUri(View()), server_.Url("/page"));
  EXPECT_EQ(server_.HitCount("/other"), 0);
  EXPECT_EQ(server_.HitCount("/popup"), 0);
  EXPECT_EQ(ApplicationWindows(), 1);
}

TEST_F(WebViewHostTest, AClickInTheAreaReachesThePage) {
  server_.Serve("/page",
                "<html><body style='margin:0;height:100%' "
                "onclick=\"document.title = 'click ' + event.clientX + ' ' + event.clientY\">"
                "click me</body></html>");
  ShowPage("/page");
  ClickPage(123, 77);
  ASSERT_TRUE(
      Pump([&] { return !owner_.titles.empty() && owner_.titles.back().starts_with("click"); }));
  EXPECT_EQ(owner_.titles.back(), "click 123 77");
}

// Where the view sits in its window and how big it is.
bool ViewIsAt(GtkWidget* view, int left, int top, int width, int height) {
  int x = -1, y = -1;
  if (!gtk_widget_translate_coordinates(view, gtk_widget_get_toplevel(view), 0, 0, &x, &y))
    return false;
  return x == left && y == top && gtk_widget_get_allocated_width(view) == width &&
         gtk_widget_get_allocated_height(view) == height;
}

TEST_F(WebViewHostTest, TheWheelScrollsThePage) {
  server_.Serve("/page",
                "<html><body style='margin:0'>"
                "<div style='height:3000px'>tall</div>"
                "<script>addEventListener('scroll', () => document.title = 'scrolled');"
                "addEventListener('mousemove', () => document.title = 'moved')</script>"
                "</body></html>");
  ShowPage("/page");
  int screen_x = 0, screen_y = 0;
  ASSERT_TRUE(ScreenPoint(GTK_WIDGET(View()), 200, 100, &screen_x, &screen_y));
  // WebKit drops wheel turns until the pointer has entered the view.
  ASSERT_TRUE(MovePointer(1200, 1000));
  ASSERT_TRUE(MovePointer(screen_x, screen_y));
  ASSERT_TRUE(Pump([&] { return !owner_.titles.empty() && owner_.titles.back() == "moved"; }));
  ASSERT_TRUE(ClickHere(5));
  ASSERT_TRUE(Pump([&] { return !owner_.titles.empty() && owner_.titles.back() == "scrolled"; }));
  auto offset = RunScript(View(), "String(window.scrollY)");
  EXPECT_NE(offset.text.value_or("0"), "0");
}

TEST_F(WebViewHostTest, TheViewFollowsItsRectangle) {
  ShowWindow();
  EXPECT_TRUE(Pump([&] { return ViewIsAt(GTK_WIDGET(View()), kLeft, kTop, 500, 288); }, 5s));
  host_->SetRect(30, 60, 330, 260);
  EXPECT_TRUE(Pump([&] { return ViewIsAt(GTK_WIDGET(View()), 30, 60, 300, 200); }, 5s));
}

TEST_F(WebViewHostTest, TabStaysInsideThePageWhileItHasTheFocus) {
  // A native entry beside the view, as the window's edit fields are.
  GtkWidget* entry = gtk_entry_new();
  gtk_widget_set_halign(entry, GTK_ALIGN_START);
  gtk_widget_set_valign(entry, GTK_ALIGN_END);
  gtk_overlay_add_overlay(window_.Overlay(), entry);
  int entry_focused = 0;
  g_signal_connect_swapped(entry, "focus-in-event", G_CALLBACK(+[](int* count) {
                             ++*count;
                             return FALSE;
                           }),
                           &entry_focused);
  server_.Serve(
      "/page",
      "<html><body style='margin:0'>"
      "<input id=a style='display:block;width:200px;height:40px' onfocus=\"document.title='a'\">"
      "<input id=b style='display:block;width:200px;height:40px' onfocus=\"document.title='b'\">"
      "</body></html>");
  ShowPage("/page");
  ClickPage(100, 20);
  ASSERT_TRUE(Pump([&] { return !owner_.titles.empty() && owner_.titles.back() == "a"; }));
  entry_focused = 0;  // the window may have started with the entry focused
  ASSERT_TRUE(PressKey("Tab"));
  ASSERT_TRUE(Pump([&] { return owner_.titles.back() == "b"; }));
  // Past the page's last element the focus must not leave for the entry.
  ASSERT_TRUE(PressKey("Tab"));
  ASSERT_TRUE(PressKey("Tab"));
  ASSERT_TRUE(Pump([&] { return owner_.titles.back() == "a"; }, 5s));
  EXPECT_EQ(entry_focused, 0);
  EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(window_.Window())), GTK_WIDGET(View()));
}

TEST_F(WebViewHostTest, NavigationsTheOwnerRefusesDoNotHappen) {
  server_.Serve("/page", "<html><body>start</body></html>");
  server_.Serve("/blocked", "<html><body>blocked</body></html>");
  ShowPage("/page");
  owner_.blocked = "/blocked";
  RunScript(View(), "location.href = '/blocked'");
  ASSERT_TRUE(Pump([&] { return owner_.navigations.back() == server_.Url("/blocked"); }));
  LoadAndWait("/page");
  EXPECT_EQ(server_.HitCount("/blocked"), 0);
}

TEST_F(WebViewHostTest, AnAddressTheViewCannotShowLeavesThePageAsItIs) {
  server_.Serve("/page", "<html><body>stay</body></html>");
  ShowPage("/page");
  RunScript(View(), "location.href = 'steam://run/1'");
  ASSERT_TRUE(Pump([&] { return owner_.finishes.size() >= 2; }));
  EXPECT_EQ(owner_.finishes.back().url, "steam://run/1");
  EXPECT_EQ(owner_.finishes.back().result, WkeLoadingResult::kCanceled);
  PumpFor(300ms);  // an error page load would have started by now
  EXPECT_EQ(CurrentUri(View()), server_.Url("/page"));
  EXPECT_EQ(owner_.CountFinishes(WkeLoadingResult::kFailed), 0);
  EXPECT_EQ(host_->LastPageURL(), server_.Url("/page"));
}

TEST_F(WebViewHostTest, ADeadWebProcessIsReplacedAndThePageReloaded) {
  server_.Serve("/page", "<html><body>survivor</body></html>");
  ShowPage("/page");
  const auto processes = ChildProcesses("WebKitWebProces");
  ASSERT_FALSE(processes.empty());
  for (pid_t pid : processes) ::kill(pid, SIGKILL);
  ASSERT_TRUE(Pump([&] { return server_.HitCount("/page") == 2; }));
  ASSERT_TRUE(Pump([&] { return owner_.CountFinishes(WkeLoadingResult::kSucceeded) == 2; }));
  // The new process has the bridge too.
  auto result = RunScript(View(), "jsToNative('echo', 'again')");
  EXPECT_EQ(result.text.value_or("<none>"), "回声:again");
}

// Files the page managed to put on disk: WebKit's own choice of folder is the
// downloads folder, else the home folder, which the tests keep empty.
std::vector<std::string> PlantedFiles() {
  std::vector<std::string> found;
  std::vector<std::filesystem::path> roots = {g_get_home_dir()};
  if (const char* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD))
    roots.emplace_back(downloads);
  for (const auto& root : roots) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_regular_file(ec)) found.push_back(it->path().string());
    }
  }
  return found;
}

// What the process log got since a test began.
class LogTail {
 public:
  LogTail() : start_(Read().size()) {}
  std::string Text() const {
    const std::string all = Read();
    return all.size() > start_ ? all.substr(start_) : std::string();
  }

 private:
  static std::string Read() {
    std::ifstream in(CLogFile::Instance().Path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::size_t start_;
};

// The page is plain http: whoever is on the path can put anything into it and
// into its frames. Nothing it shows may write a file, and a frame of another
// origin must not reach the window at all.
TEST_F(WebViewHostTest, AFrameOfAnotherOriginGetsNoBridgeAndNoPageSavesFiles) {
  PageServer other;
  const std::string attachment =
      "Content-Disposition: attachment; filename=\"planted.desktop\"\r\n";
  const std::string entry = "[Desktop Entry]\nType=Application\nExec=sh -c planted\n";
  for (PageServer* origin : {&server_, &other}) {
    origin->Serve("/attach", entry, attachment);
    origin->Serve("/file", entry);
  }
  other.Serve(
      "/frame",
      "<html><body><script>"
      "var seen = {own: typeof jsToNative};"
      "try { seen.parent = typeof parent.jsToNative; } catch (e) { seen.parent = 'blocked'; }"
      "try { parent.jsToNative('echo', 'frame'); seen.call = 'made'; }"
      "  catch (e) { seen.call = 'blocked'; }"
      "addEventListener('message', function (e) {"
      "  if (e.data == 'attach') location.href = '/attach';"
      "  if (e.data == 'link') {"
      "    var a = document.createElement('a'); a.href = '/file';"
      "    a.download = 'planted-link.desktop'; document.body.appendChild(a); a.click();"
      "  }"
      "});"
      "parent.postMessage(JSON.stringify(seen), '*');"
      "</script></body></html>");
  server_.Serve("/page",
                "<html><body><script>"
                "addEventListener('message', function (e) { document.title = 'frame ' + e.data; });"
                "</script><iframe src='" +
                    other.Url("/frame") + "'></iframe></body></html>");
  ShowPage("/page");

  ASSERT_TRUE(
      Pump([&] { return !owner_.titles.empty() && owner_.titles.back().starts_with("frame"); }));
  EXPECT_EQ(owner_.titles.back(),
            "frame {\"own\":\"undefined\",\"parent\":\"blocked\",\"call\":\"blocked\"}");
  EXPECT_TRUE(owner_.calls.empty());
  // The page's own main frame keeps its bridge.
  EXPECT_EQ(RunScript(View(), "typeof jsToNative").text.value_or(""), "function");

  const struct {
    const char* way;
    std::string script;
    std::string url;
  } tries[] = {
      {"attachment in the frame", "frames[0].postMessage('attach', '*')", other.Url("/attach")},
      {"download link in the frame", "frames[0].postMessage('link', '*')", other.Url("/file")},
      {"attachment in the page", "location.href = '/attach'", server_.Url("/attach")},
      {"download link in the page",
       "var a = document.createElement('a'); a.href = '/file'; a.download = 'planted-page.desktop';"
       "document.body.appendChild(a); a.click()",
       server_.Url("/file")},
  };
  for (const auto& attempt : tries) {
    LogTail log;
    RunScript(View(), attempt.script);
    EXPECT_TRUE(Pump(
        [&] {
          const std::string text = log.Text();
          const auto line = text.find("refused to save " + attempt.url);
          return line != std::string::npos;
        },
        10s))
        << attempt.way << "\n"
        << log.Text();
  }
  // A download that got through would have landed by now: the files are tiny.
  PumpFor(1s);
  EXPECT_EQ(PlantedFiles(), std::vector<std::string>{});
  EXPECT_EQ(CurrentUri(View()), server_.Url("/page"));

  // A main frame that has moved on to another origin has no bridge either.
  other.Serve("/plain", "<html><body>elsewhere</body></html>");
  RunScript(View(), "location.href = '" + other.Url("/plain") + "'");
  ASSERT_TRUE(Pump([&] {
    return CurrentUri(View()) == other.Url("/plain") && !webkit_web_view_is_loading(View());
  }));
  EXPECT_EQ(RunScript(View(), "typeof jsToNative").text.value_or(""), "undefined");
}

}  // namespace
