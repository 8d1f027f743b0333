#include "ui/web/browser_events_mshtml.h"

#include <exdisp.h>
#include <exdispid.h>

#include <optional>

#include "ui/web/com_values_mshtml.h"
#include "ui/web/page_host.h"

namespace {

// shobjidl's NWMF_USERINITIATED, which mingw-w64's headers lack: the new
// window follows the user's own click, not a script.
constexpr long kNewWindowUserInitiated = 0x2;

void SetCancel(const VARIANT& cancel, bool value) {
  if (VARIANT_BOOL* out = VariantBoolOut(cancel)) *out = value ? VARIANT_TRUE : VARIANT_FALSE;
}

std::string Text(const VARIANT& value) {
  return VariantString(value).value_or(std::string());
}

}  // namespace

HRESULT STDMETHODCALLTYPE CBrowserEvents::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
      IsEqualIID(iid, DIID_DWebBrowserEvents2)) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CBrowserEvents::AddRef() {
  return ++references_;
}

ULONG STDMETHODCALLTYPE CBrowserEvents::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT STDMETHODCALLTYPE CBrowserEvents::GetTypeInfoCount(UINT* count) {
  if (count) *count = 0;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CBrowserEvents::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CBrowserEvents::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CBrowserEvents::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params,
                                                 VARIANT*, EXCEPINFO*, UINT*) {
  if (!page_ || !params) return S_OK;
  Dispatch(id, params->rgvarg, params->cArgs);
  return S_OK;
}

bool CBrowserEvents::IsMainFrame(const VARIANT& frame) const {
  return SameObject(VariantDispatch(frame), browser_);
}

void CBrowserEvents::Dispatch(DISPID id, const VARIANT* args, UINT count) {
  // DISPPARAMS holds the arguments last first: args[count - 1] is the first.
  const auto arg = [&](UINT n) -> const VARIANT& { return args[count - 1 - n]; };
  switch (id) {
    case DISPID_BEFORENAVIGATE2: {  // (frame, URL, Flags, Target, PostData, Headers, Cancel)
      if (count != 7) return;
      const std::string url = Text(arg(1));
      const bool main = IsMainFrame(arg(0));
      if (main) navigating_ = url;
      SetCancel(arg(6), !page_->BeforeNavigate(url, main));
      return;
    }
    case DISPID_NAVIGATECOMPLETE2:  // (frame, URL)
      if (count == 2) page_->NavigateComplete(Text(arg(1)), IsMainFrame(arg(0)));
      return;
    case DISPID_DOCUMENTCOMPLETE:  // (frame, URL)
      if (count == 2) page_->DocumentComplete(Text(arg(1)), IsMainFrame(arg(0)));
      return;
    case DISPID_NAVIGATEERROR:  // (frame, URL, TargetFrame, StatusCode, Cancel)
      if (count != 5) return;
      SetCancel(arg(4),
                page_->NavigateError(Text(arg(1)), IsMainFrame(arg(0)), VariantLong(arg(3))));
      return;
    case DISPID_NEWWINDOW3: {  // (ppDisp, Cancel, Flags, UrlContext, Url)
      if (count != 5) return;
      const bool user = (VariantLong(arg(2)) & kNewWindowUserInitiated) != 0;
      SetCancel(arg(1), page_->NewWindow(Text(arg(4)), user));
      return;
    }
    case DISPID_NEWWINDOW2:  // (ppDisp, Cancel): NewWindow3 follows and decides
      return;
    case DISPID_FILEDOWNLOAD: {  // (ActiveDocument, Cancel)
      if (count != 2) return;
      // A document the browser shows itself is no file to save.
      const VARIANT& document = arg(0);
      const bool shown = document.vt == VT_BOOL && document.boolVal != VARIANT_FALSE;
      if (!shown) SetCancel(arg(1), page_->Download(navigating_));
      return;
    }
    case DISPID_TITLECHANGE:  // (Text)
      if (count == 1) page_->TitleChanged(Text(arg(0)));
      return;
    default:
      return;
  }
}
