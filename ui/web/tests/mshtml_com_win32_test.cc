// What MSHTML's side of the web view makes of the COM calls the engine makes:
// the browser's events as DWebBrowserEvents2 delivers them (arguments last
// first, by reference, Cancel flags written back) and window.external's
// jsToNative. No engine is needed: the calls are made here as the engine
// would make them, against a fake engine under the page host.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h: the browser's event numbers and the ambient properties.
#include <exdispid.h>
#include <mshtmdid.h>

#include <string>
#include <vector>

#include "ui/web/browser_events_mshtml.h"
#include "ui/web/browser_launcher.h"
#include "ui/web/com_values_mshtml.h"
#include "ui/web/ole_site_mshtml.h"
#include "ui/web/page_host.h"
#include "ui/web/script_external_mshtml.h"
#include "ui/web/tests/fake_page_engine.h"
#include "ui/web/tests/recording_owner.h"
#include "ui/web/web_engine.h"

namespace {

// Same origin as the one given to host_, so a main-frame load of this page is offered jsToNative.
const std::string kPage = "http://127.0.0.1:18082/";
// The host's error page; a failed main-frame load is expected to send the fake engine here.
const std::string kError = "file:///C:\\kestrane\\error.html";

// One event's arguments, written first to last and handed over last first,
// each by value or by reference as the browser passes it.
class EventArgs {
 public:
  // values_ and held_ own the BSTRs and the frame references; reversed_ holds only shallow copies
  // and must not be cleared as well. Clearing a VT_BYREF entry leaves its pointee alone, so
  // cancel_ and held_ are untouched by it.
  ~EventArgs() {
    for (VARIANT& value : values_) VariantClear(&value);
    for (VARIANT& value : held_) VariantClear(&value);
  }
  EventArgs& Frame(IDispatch* frame) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_DISPATCH;
    value.pdispVal = frame;
    // Balances the Release that VariantClear performs on this entry in the destructor.
    frame->AddRef();
    values_.push_back(value);
    return *this;
  }
  // A string by reference to a VARIANT, as URL and TargetFrameName come.
  EventArgs& TextRef(const std::string& text) {
    VARIANT held;
    VariantInit(&held);
    held.vt = VT_BSTR;
    held.bstrVal = Utf8ToBstr(text);
    held_.push_back(held);
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_VARIANT | VT_BYREF;
    value.pvarVal = nullptr;  // fixed up in Params, once held_ stops moving
    values_.push_back(value);
    // Each pair is an index into values_ and an index into held_; later push_backs may reallocate
    // held_, so pointers into it are only taken in Params.
    refs_.push_back({values_.size() - 1, held_.size() - 1});
    return *this;
  }
  EventArgs& Text(const std::string& text) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = Utf8ToBstr(text);
    values_.push_back(value);
    return *this;
  }
  EventArgs& Number(long number) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = number;
    values_.push_back(value);
    return *this;
  }
  EventArgs& Flag(bool flag) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BOOL;
    value.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
    values_.push_back(value);
    return *this;
  }
  // VT_EMPTY, for the arguments these events carry that the host is not given here, such as
  // BeforeNavigate2's Flags, PostData and Headers.
  EventArgs& Empty() {
    VARIANT value;
    VariantInit(&value);
    values_.push_back(value);
    return *this;
  }
  EventArgs& Cancel() {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BOOL | VT_BYREF;
    // A handler that writes through pboolVal changes cancel_, which Cancelled then reports.
    value.pboolVal = &cancel_;
    values_.push_back(value);
    return *this;
  }
  // IDispatch::Invoke takes its arguments last first, so ShowPage's seven BeforeNavigate2
  // arguments arrive with Cancel at rgvarg[0] and the frame at rgvarg[6]. The DISPPARAMS points
  // into reversed_ and stays valid until the next Params call or destruction.
  DISPPARAMS Params() {
    for (const auto& [value, held] : refs_) values_[value].pvarVal = &held_[held];
    reversed_.assign(values_.rbegin(), values_.rend());
    return DISPPARAMS{reversed_.data(), nullptr, static_cast<UINT>(reversed_.size()), 0};
  }
  // Any value other than VARIANT_FALSE counts as cancelled.
  bool Cancelled() const { return cancel_ != VARIANT_FALSE; }

 private:
  std::vector<VARIANT> values_;
  std::vector<VARIANT> held_;
  std::vector<std::pair<std::size_t, std::size_t>> refs_;
  std::vector<VARIANT> reversed_;  // shallow copies of values_, owned there
  VARIANT_BOOL cancel_ = VARIANT_FALSE;
};

class MshtmlComTest : public ::testing::Test {
 protected:
  // The launch hook records each address and reports success instead of starting a browser.
  MshtmlComTest() {
    host_.SetOwner(&owner_);
    SetBrowserLaunchForTesting([this](const std::string& address) {
      launched_.push_back(address);
      return Outcome::Ok();
    });
  }
  // The hook is cleared for later tests, and the four objects created with new in the member
  // initializers each have their reference dropped.
  ~MshtmlComTest() override {
    SetBrowserLaunchForTesting(nullptr);
    events_->Detach();
    events_->Release();
    external_->Detach();
    external_->Release();
    browser_->Release();
    frame_->Release();
  }

  // Invoked as a DWebBrowserEvents2 sink is: as a method, with no result wanted, and every event
  // must return S_OK.
  void Fire(DISPID id, EventArgs& args) {
    DISPPARAMS params = args.Params();
    EXPECT_EQ(events_->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
              S_OK);
  }
  // The page's jsToNative as the offered wrapper calls window.external.
  VARIANT Call(EventArgs& args) {
    DISPID id = DISPID_UNKNOWN;
    wchar_t name[] = L"jsToNative";
    LPOLESTR names[] = {name};
    EXPECT_EQ(external_->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    DISPPARAMS params = args.Params();
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(
        external_->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr),
        S_OK);
    return result;
  }
  // BeforeNavigate2, NavigateComplete2 and DocumentComplete for the main frame, in that order; the
  // load must not be cancelled. Afterwards the fake engine holds exactly one token.
  void ShowPage() {
    EventArgs before;
    before.Frame(browser_).TextRef(kPage).Empty().TextRef("").Empty().Empty().Cancel();
    Fire(DISPID_BEFORENAVIGATE2, before);
    ASSERT_FALSE(before.Cancelled());
    EventArgs complete;
    complete.Frame(browser_).TextRef(kPage);
    Fire(DISPID_NAVIGATECOMPLETE2, complete);
    EventArgs document;
    document.Frame(browser_).TextRef(kPage);
    Fire(DISPID_DOCUMENTCOMPLETE, document);
  }

  FakePageEngine engine_;
  RecordingOwner owner_;
  CPageHost host_{nullptr, engine_, kError, "http://127.0.0.1:18082"};
  // Stand-ins for the browser's own frame and a subframe: any dispatch object.
  IDispatch* browser_ = new CScriptExternal(nullptr);
  IDispatch* frame_ = new CScriptExternal(nullptr);
  // Events whose first argument is browser_ are taken as the main frame's and those with frame_ as
  // a subframe's, as the cases below expect.
  CBrowserEvents* events_ = new CBrowserEvents(&host_, browser_);
  CScriptExternal* external_ = new CScriptExternal(&host_);
  std::vector<std::string> launched_;
};

TEST_F(MshtmlComTest, TheMainFramesDocumentGetsJsToNativeAndItsAnswers) {
  ShowPage();
  ASSERT_EQ(engine_.tokens.size(), 1u);
  const std::string token = engine_.tokens[0];
  // Only the right token with a count of 2 and a string argument reaches the owner and returns a
  // BSTR; every other row returns VT_EMPTY, so owner_.calls ends with one entry.
  const struct {
    const char* name;
    std::string token;
    long count;
    bool numberSecond;
    VARTYPE type;
    std::string reply;
  } cases[] = {
      {"echoed", token, 2, false, VT_BSTR, "回声:参数"},
      {"one argument", token, 1, false, VT_EMPTY, ""},
      {"three arguments", token, 3, false, VT_EMPTY, ""},
      {"a number", token, 2, true, VT_EMPTY, ""},
      {"another secret", "guess", 2, false, VT_EMPTY, ""},
  };
  for (const auto& row : cases) {
    EventArgs args;
    // Written token, count, method, argument; Params reverses them into the order Invoke expects.
    args.Text(row.token).Number(row.count).Text("echo");
    if (row.numberSecond)
      args.Number(7);
    else
      args.Text("参数");
    VARIANT result = Call(args);
    EXPECT_EQ(result.vt, row.type) << row.name;
    if (result.vt == VT_BSTR) {
      EXPECT_EQ(BstrToUtf8(result.bstrVal), row.reply) << row.name;
    }
    VariantClear(&result);
  }
  EXPECT_EQ(owner_.calls.size(), 1u);

  // Only the one method is known.
  DISPID id = 0;
  // Differs from jsToNative only in the case of its first letter, so the name lookup is
  // case-sensitive.
  wchar_t other[] = L"JsToNative";
  LPOLESTR names[] = {other};
  EXPECT_EQ(external_->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
}

// Without a main-frame load first, a subframe's completed document neither gets a token nor
// reports ready to the owner.
TEST_F(MshtmlComTest, AFramesDocumentGetsNothing) {
  EventArgs complete;
  complete.Frame(frame_).TextRef(kPage);
  Fire(DISPID_NAVIGATECOMPLETE2, complete);
  EventArgs document;
  document.Frame(frame_).TextRef(kPage);
  Fire(DISPID_DOCUMENTCOMPLETE, document);
  EXPECT_TRUE(engine_.tokens.empty());
  EXPECT_TRUE(owner_.ready.empty());
}

// NavigateError's arguments are the frame, URL, target frame name, status code and Cancel. A
// subframe failure is left to the engine; a main-frame failure is cancelled and the engine is sent
// to kError instead.
TEST_F(MshtmlComTest, AMainFrameFailureCancelsTheEnginesPageForOurs) {
  const struct {
    bool main;
    bool cancelled;
    std::vector<std::string> navigations;
  } cases[] = {
      {false, false, {}},
      {true, true, {kError}},
  };
  for (const auto& row : cases) {
    engine_.navigations.clear();
    EventArgs error;
    error.Frame(row.main ? browser_ : frame_)
        .TextRef(kPage)
        .TextRef("")
        .Number(static_cast<long>(0x800C0005))
        .Cancel();
    Fire(DISPID_NAVIGATEERROR, error);
    EXPECT_EQ(error.Cancelled(), row.cancelled) << row.main;
    EXPECT_EQ(engine_.navigations, row.navigations) << row.main;
  }
}

// NewWindow3's arguments are ppDisp, Cancel, the flags, the context URL and the URL. Every new
// window is cancelled; the address goes to the launcher only when the user-initiated flag is set.
TEST_F(MshtmlComTest, NewWindowsAreCancelledAndFollowedLinksGoToTheBrowser) {
  const struct {
    long flags;
    std::vector<std::string> launched;
  } cases[] = {
      {0x2, {"http://127.0.0.1:18082/more"}},  // NWMF_USERINITIATED
      {0x0, {}},
  };
  for (const auto& row : cases) {
    launched_.clear();
    EventArgs window;
    window.Empty().Cancel().Number(row.flags).Text(kPage).Text("http://127.0.0.1:18082/more");
    Fire(DISPID_NEWWINDOW3, window);
    EXPECT_TRUE(window.Cancelled());
    EXPECT_EQ(launched_, row.launched) << row.flags;
  }
}

// FileDownload's arguments are the ActiveDocument flag and Cancel: downloads of files are
// cancelled, while documents that will show in the view are let through.
TEST_F(MshtmlComTest, FilesAreNeverSavedDocumentsStillShow) {
  const struct {
    bool document;
    bool cancelled;
  } cases[] = {{false, true}, {true, false}};
  for (const auto& row : cases) {
    EventArgs download;
    download.Flag(row.document).Cancel();
    Fire(DISPID_FILEDOWNLOAD, download);
    EXPECT_EQ(download.Cancelled(), row.cancelled) << row.document;
  }
}

// RecordingOwner refuses paths matching blocked; only the main frame's navigation is put to it, so
// only that one is cancelled.
TEST_F(MshtmlComTest, TheOwnerDecidesMainFrameNavigations) {
  owner_.blocked = "/blocked";
  const struct {
    bool main;
    bool cancelled;
  } cases[] = {{true, true}, {false, false}};
  for (const auto& row : cases) {
    EventArgs before;
    before.Frame(row.main ? browser_ : frame_)
        .TextRef("http://127.0.0.1:18082/blocked")
        .Empty()
        .TextRef("")
        .Empty()
        .Empty()
        .Cancel();
    Fire(DISPID_BEFORENAVIGATE2, before);
    EXPECT_EQ(before.Cancelled(), row.cancelled) << row.main;
  }
}

}  // namespace

namespace {

// Reads an ambient property through the site's IDispatch as a property get with no arguments; the
// caller clears the returned VARIANT.
VARIANT Ambient(COleSite* site, DISPID id) {
  VARIANT value;
  VariantInit(&value);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(site->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr),
            S_OK);
  return value;
}

TEST(MshtmlSiteTest, TheContainerLetsPagesRunScriptButNoControlsAndShowsNoMenus) {
  auto* external = new CScriptExternal(nullptr);
  auto* site = new COleSite(nullptr, external);

  VARIANT control = Ambient(site, DISPID_AMBIENT_DLCONTROL);
  ASSERT_EQ(control.vt, VT_I4);
  const struct {
    const char* name;
    long flag;
    bool set;
  } flags[] = {
      {"pictures", DLCTL_DLIMAGES, true},
      {"no engine dialogs", DLCTL_SILENT, true},
      {"no ActiveX download", DLCTL_NO_DLACTIVEXCTLS, true},
      {"no ActiveX run", DLCTL_NO_RUNACTIVEXCTLS, true},
      {"no Java", DLCTL_NO_JAVA, true},
      {"scripts run", DLCTL_NO_SCRIPTS, false},
      {"not only downloading", DLCTL_DOWNLOADONLY, false},
      {"online", DLCTL_FORCEOFFLINE, false},
  };
  // Each flag is checked by its own bit in the DLCONTROL value.
  for (const auto& row : flags) EXPECT_EQ((control.lVal & row.flag) != 0, row.set) << row.name;

  VARIANT agent = Ambient(site, DISPID_AMBIENT_USERAGENT);
  ASSERT_EQ(agent.vt, VT_BSTR);
  EXPECT_EQ(BstrToUtf8(agent.bstrVal), kWebUserAgent);
  VariantClear(&agent);

  // The page's window.external is ours, and no browser menu opens on it.
  IDispatch* given = nullptr;
  EXPECT_EQ(site->GetExternal(&given), S_OK);
  EXPECT_TRUE(SameObject(given, external));
  if (given) given->Release();
  POINT at{10, 10};
  // S_OK from ShowContextMenu tells MSHTML the host has handled the menu, so MSHTML shows none of
  // its own.
  EXPECT_EQ(site->ShowContextMenu(0, &at, nullptr, nullptr), S_OK);
  DOCHOSTUIINFO info{};
  EXPECT_EQ(site->GetHostInfo(&info), S_OK);
  EXPECT_NE(info.dwFlags & DOCHOSTUIFLAG_NO3DBORDER, 0u);

  // Gone with its control: no window.external any more.
  site->Detach();
  given = nullptr;
  EXPECT_EQ(site->GetExternal(&given), S_FALSE);
  EXPECT_EQ(given, nullptr);
  site->Release();
  external->Release();
}

}  // namespace
