/*
 * Embeds the WebBrowser control behind CMshtmlBrowser. Create first checks that both the control
 * and the HTML renderer can be made, then Open builds the pieces in order: a message-only window
 * for deferred loads, the control, its client site carrying the script external, in-place
 * activation and the DWebBrowserEvents2 sink. Open fails when any piece is missing. Navigate only
 * records the address and posts a message, and the message-only window's procedure later calls
 * NavigateNow, so a load never starts inside one of the engine's own callbacks. Close, also run by
 * the destructor, takes everything apart again.
 */
#include "ui/web/mshtml_browser_mshtml.h"

// After windows.h (through the header): OLE, the WebBrowser and MSHTML.
#include <exdisp.h>
#include <mshtml.h>
#include <ole2.h>

#include <memory>
#include <optional>

#include "base/log/log_file.h"
#include "ui/web/accelerator_hook_mshtml.h"
#include "ui/web/browser_events_mshtml.h"
#include "ui/web/com_values_mshtml.h"
#include "ui/web/ole_site_mshtml.h"
#include "ui/web/page_host.h"
#include "ui/web/script_external_mshtml.h"

namespace {

// mshtml.h's CLSID_HTMLDocument, which it declares but no mingw-w64 library
// defines: the HTML renderer itself.
constexpr CLSID kHtmlDocument = {
    0x25336920, 0x03f9, 0x11cf, {0x8f, 0xd0, 0x00, 0xaa, 0x00, 0x68, 0x6f, 0x13}};

// Makes an in-process instance and releases it at once: only whether creation succeeds matters.
bool CanCreate(REFCLSID clsid) {
  IUnknown* object = nullptr;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                              reinterpret_cast<void**>(&object))) ||
      !object)
    return false;
  object->Release();
  return true;
}

// Nulls the pointer after releasing, so a second call on the same member does nothing.
template <typename T>
void ReleaseAndClear(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

constexpr wchar_t kPostClass[] = L"BrambleWebPagePost";
// WM_APP and above are free for a window class's own messages.
constexpr UINT kNavigateMessage = WM_APP + 1;

// window.jsToNative for the offered document: passes the secret and the
// page's argument count along, so window.external can tell its calls apart
// from anyone else's.
std::string BridgeScript(const std::string& token) {
  // The token sits between double quotes unescaped, so it must hold no quote or backslash. Calling
  // jsToNative("m", "x") becomes external.jsToNative(token, 2, "m", "x").
  return "window.jsToNative = (function (e, t) { return function () { return e.jsToNative(t, "
         "arguments.length, arguments[0], arguments[1]); }; })(window.external, \"" +
         token + "\");";
}

class CBrowser final : public CMshtmlBrowser {
 public:
  CBrowser(HWND parent, CPageHost& page) : parent_(parent), page_(page) {}
  ~CBrowser() override { Close(); }
  CBrowser(const CBrowser&) = delete;
  CBrowser& operator=(const CBrowser&) = delete;

  bool Open();
  void Navigate(const std::string& url) override;
  void OfferScriptBridge(const std::string& token) override;
  void Resize(int width, int height) override;

 private:
  static LRESULT CALLBACK PostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void NavigateNow();
  bool RunScript(const std::string& script);
  void Close();

  HWND parent_;
  CPageHost& page_;
  HWND post_ = nullptr;
  COleSite* site_ = nullptr;
  CScriptExternal* external_ = nullptr;
  CBrowserEvents* events_ = nullptr;
  IOleObject* object_ = nullptr;
  IWebBrowser2* browser_ = nullptr;
  IConnectionPoint* point_ = nullptr;
  DWORD cookie_ = 0;
  std::unique_ptr<CAcceleratorHook> keys_;
  // The load asked for and not yet handed over: the engine is never asked to
  // navigate from within one of its own events.
  std::optional<std::string> pending_;
};

bool CBrowser::Open() {
  // Registered once per process; if registration fails, every later Open fails too.
  static const bool kRegistered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &CBrowser::PostProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kPostClass;
    return RegisterClassExW(&wc) != 0;
  }();
  if (!kRegistered) return false;
  // HWND_MESSAGE makes a window that is never shown and only receives the posted navigation
  // message.
  post_ = CreateWindowExW(0, kPostClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                          GetModuleHandleW(nullptr), nullptr);
  if (!post_) return false;
  // PostProc finds this object through the window's user data.
  SetWindowLongPtrW(post_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

  HRESULT result = CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                    reinterpret_cast<void**>(&object_));
  if (FAILED(result) || !object_) {
    CLogFile::Instance().Write("web view: CoCreateInstance(WebBrowser) failed (0x%08lx)\r\n",
                               static_cast<unsigned long>(result));
    return false;
  }
  // The site takes its own reference to the external, so both live as long as the control keeps
  // the site.
  external_ = new CScriptExternal(&page_);
  site_ = new COleSite(parent_, external_);
  // The client site must be in place before activation, since the control asks it for the host
  // window, the host info and window.external.
  result = object_->SetClientSite(site_);
  if (SUCCEEDED(result)) result = OleSetContainedObject(object_, TRUE);
  RECT client{};
  GetClientRect(parent_, &client);
  if (SUCCEEDED(result))
    result = object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_, 0, parent_, &client);
  if (SUCCEEDED(result))
    result = object_->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser_));
  // A failure here leaves partly built state behind, which the destructor's Close releases.
  if (FAILED(result) || !browser_) {
    CLogFile::Instance().Write("web view: the WebBrowser would not embed (0x%08lx)\r\n",
                               static_cast<unsigned long>(result));
    return false;
  }
  // No dialog of the engine's own (script errors, security prompts) over the window.
  browser_->put_Silent(VARIANT_TRUE);
  // Files dropped on the view do not make the control open them.
  browser_->put_RegisterAsDropTarget(VARIANT_FALSE);

  IConnectionPointContainer* points = nullptr;
  if (SUCCEEDED(browser_->QueryInterface(IID_IConnectionPointContainer,
                                         reinterpret_cast<void**>(&points)))) {
    if (SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, &point_))) {
      events_ = new CBrowserEvents(&page_, browser_);
      // A cookie of zero is what marks the sink as not connected below.
      if (FAILED(point_->Advise(events_, &cookie_))) cookie_ = 0;
    }
    points->Release();
  }
  if (!cookie_) {
    // Without its events no error page, no new-window rule and no refusal of
    // downloads: better no page than one without them.
    CLogFile::Instance().Write("web view: the WebBrowser's events are not available\r\n");
    return false;
  }
  IOleInPlaceActiveObject* active = nullptr;
  if (SUCCEEDED(object_->QueryInterface(IID_IOleInPlaceActiveObject,
                                        reinterpret_cast<void**>(&active)))) {
    // Keyboard accelerators go through the active object, so the page gets keys such as Tab and
    // copy.
    keys_ = std::make_unique<CAcceleratorHook>(parent_, active);
    active->Release();
  }
  return true;
}

void CBrowser::Close() {
  keys_.reset();
  if (post_) {
    // The pointer is cleared before the window goes, so any navigation message handled during
    // teardown finds no browser.
    SetWindowLongPtrW(post_, GWLP_USERDATA, 0);
    DestroyWindow(post_);
    post_ = nullptr;
  }
  // Detaching before Unadvise means that events or script calls arriving during teardown no longer
  // reach the page host.
  if (events_) events_->Detach();
  if (external_) external_->Detach();
  if (point_ && cookie_) point_->Unadvise(cookie_);
  cookie_ = 0;
  ReleaseAndClear(point_);
  if (browser_) browser_->Stop();
  ReleaseAndClear(browser_);
  if (object_) {
    // In-place deactivation comes before Close, taking the control out of the window first.
    IOleInPlaceObject* inPlace = nullptr;
    if (SUCCEEDED(
            object_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
      inPlace->InPlaceDeactivate();
      inPlace->Release();
    }
    object_->Close(OLECLOSE_NOSAVE);
    // Setting no client site drops the control's references to the site.
    object_->SetClientSite(nullptr);
    OleSetContainedObject(object_, FALSE);
  }
  ReleaseAndClear(object_);
  // Detach releases the site's reference to the external, even if the control still holds the
  // site.
  if (site_) site_->Detach();
  ReleaseAndClear(site_);
  // These drop the references the objects were created with.
  ReleaseAndClear(events_);
  ReleaseAndClear(external_);
}

// Only the first request posts a message; later ones replace the address. Navigate("a") then
// Navigate("b") before the message is handled loads only "b".
void CBrowser::Navigate(const std::string& url) {
  const bool posted = pending_.has_value();
  pending_ = url;
  if (!posted && post_) PostMessageW(post_, kNavigateMessage, 0, 0);
}

void CBrowser::NavigateNow() {
  if (!pending_ || !browser_) return;
  BSTR address = Utf8ToBstr(*pending_);
  // Clearing first means a Navigate made from an event fired during Navigate2 posts a fresh
  // message instead of being lost.
  pending_.reset();
  VARIANT url;
  VariantInit(&url);
  url.vt = VT_BSTR;
  url.bstrVal = address;
  VARIANT none;
  VariantInit(&none);
  // The empty VARIANTs leave flags, target frame, post data and headers at their defaults.
  const HRESULT result = browser_->Navigate2(&url, &none, &none, &none, &none);
  if (FAILED(result))
    CLogFile::Instance().Write("web view: Navigate2 failed (0x%08lx)\r\n",
                               static_cast<unsigned long>(result));
  // Frees the BSTR made above.
  VariantClear(&url);
}

LRESULT CALLBACK CBrowser::PostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kNavigateMessage) {
    // The window's user data is where Win32 keeps the browser's pointer.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (auto* self = reinterpret_cast<CBrowser*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
      self->NavigateNow();
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void CBrowser::OfferScriptBridge(const std::string& token) {
  if (!RunScript(BridgeScript(token)))
    CLogFile::Instance().Write("web view: jsToNative could not be offered to the page\r\n");
}

// window.eval(script) through the window's own dispatch: what a document in
// IE 11's standards mode, where execScript is gone, still answers.
bool Evaluate(IHTMLWindow2* window, const std::string& script) {
  // GetIDsOfNames takes non-const strings, hence a writable array.
  wchar_t name[] = L"eval";
  LPOLESTR names[] = {name};
  DISPID id = DISPID_UNKNOWN;
  if (FAILED(window->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return false;
  VARIANT code;
  VariantInit(&code);
  code.vt = VT_BSTR;
  code.bstrVal = Utf8ToBstr(script);
  // One positional argument and no named ones.
  DISPPARAMS params{&code, nullptr, 1, 0};
  VARIANT ignored;
  VariantInit(&ignored);
  const bool ran = SUCCEEDED(window->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                            &params, &ignored, nullptr, nullptr));
  VariantClear(&ignored);
  VariantClear(&code);
  return ran;
}

bool CBrowser::RunScript(const std::string& script) {
  if (!browser_) return false;
  IDispatch* documentDispatch = nullptr;
  if (FAILED(browser_->get_Document(&documentDispatch)) || !documentDispatch) return false;
  IHTMLDocument2* document = nullptr;
  IHTMLWindow2* window = nullptr;
  bool ran = false;
  if (SUCCEEDED(documentDispatch->QueryInterface(IID_IHTMLDocument2,
                                                 reinterpret_cast<void**>(&document))) &&
      SUCCEEDED(document->get_parentWindow(&window)) && window) {
    BSTR code = Utf8ToBstr(script);
    BSTR language = SysAllocString(L"JavaScript");
    VARIANT ignored;
    VariantInit(&ignored);
    // execScript is tried first, and eval through Evaluate only when it fails.
    ran = SUCCEEDED(window->execScript(code, language, &ignored));
    VariantClear(&ignored);
    SysFreeString(language);
    SysFreeString(code);
    if (!ran) ran = Evaluate(window, script);
  }
  ReleaseAndClear(window);
  ReleaseAndClear(document);
  documentDispatch->Release();
  return ran;
}

void CBrowser::Resize(int width, int height) {
  if (!object_) return;
  IOleInPlaceObject* inPlace = nullptr;
  if (FAILED(object_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace))))
    return;
  const RECT area{0, 0, width, height};
  // The object's position and its clip rectangle are both the whole new area, starting at the
  // parent's origin.
  inPlace->SetObjectRects(&area, &area);
  inPlace->Release();
}

}  // namespace

bool MshtmlAvailable() {
  // The WebBrowser control alone can exist without a renderer to show pages.
  static const bool kAvailable = CanCreate(kHtmlDocument) && CanCreate(CLSID_WebBrowser);
  return kAvailable;
}

std::unique_ptr<CMshtmlBrowser> CMshtmlBrowser::Create(HWND parent, CPageHost& page) {
  if (!MshtmlAvailable()) return nullptr;
  auto browser = std::make_unique<CBrowser>(parent, page);
  // The unique_ptr going out of scope runs the destructor, whose Close releases whatever Open had
  // built.
  if (!browser->Open()) return nullptr;
  return browser;
}
