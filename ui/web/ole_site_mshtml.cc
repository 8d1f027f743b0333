/*
 * Gives the WebBrowser control its container in one reference-counted object: client site,
 * in-place site and frame, document host UI handler, and the dispatch through which ambient
 * properties are read. QueryInterface hands out a cast of this for each interface, so every
 * pointer the control holds keeps the same object alive. The site keeps the host window and an
 * AddRef'd external dispatch. Detach drops both; after that, GetWindow fails, CanInPlaceActivate
 * declines and GetExternal has nothing to give. Ambient property reads fix what the page may
 * download and the user agent it sends.
 */
#include "ui/web/ole_site_mshtml.h"

#include <mshtmdid.h>

#include "ui/web/com_values_mshtml.h"
#include "ui/web/web_engine.h"

namespace {

// What the page may fetch: its pictures, videos and sounds; never an ActiveX
// control, Java or a binary behaviour; no dialog of the engine's own (script
// errors) over the window.
constexpr long kDownloadControl = DLCTL_DLIMAGES | DLCTL_VIDEOS | DLCTL_BGSOUNDS | DLCTL_NO_JAVA |
                                  DLCTL_NO_DLACTIVEXCTLS | DLCTL_NO_RUNACTIVEXCTLS |
                                  DLCTL_NO_BEHAVIORS | DLCTL_SILENT;

}  // namespace

COleSite::COleSite(HWND window, IDispatch* external) : window_(window), external_(external) {
  // The site holds its own reference until Detach or destruction.
  if (external_) external_->AddRef();
}

COleSite::~COleSite() {
  Detach();
}

void COleSite::Detach() {
  // After this the control still holds the site, but the site no longer reaches the window or the
  // external, and a second call does nothing more.
  if (external_) external_->Release();
  external_ = nullptr;
  window_ = nullptr;
}

HRESULT STDMETHODCALLTYPE COleSite::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // IUnknown always maps to the IOleClientSite cast, so identity checks through IUnknown see one
  // pointer. IOleWindow and IOleInPlaceUIWindow go to the interfaces derived from them.
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleClientSite))
    *object = static_cast<IOleClientSite*>(this);
  else if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceSite))
    *object = static_cast<IOleInPlaceSite*>(this);
  else if (IsEqualIID(iid, IID_IOleInPlaceUIWindow) || IsEqualIID(iid, IID_IOleInPlaceFrame))
    *object = static_cast<IOleInPlaceFrame*>(this);
  else if (IsEqualIID(iid, IID_IDocHostUIHandler))
    *object = static_cast<IDocHostUIHandler*>(this);
  else if (IsEqualIID(iid, IID_IDispatch))
    *object = static_cast<IDispatch*>(this);
  if (!*object) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG STDMETHODCALLTYPE COleSite::AddRef() {
  return ++references_;
}

ULONG STDMETHODCALLTYPE COleSite::Release() {
  const ULONG left = --references_;
  // The object deletes itself when the last reference goes, so nothing may use it after its final
  // Release.
  if (left == 0) delete this;
  return left;
}

// ---- IOleClientSite ----

HRESULT STDMETHODCALLTYPE COleSite::SaveObject() {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COleSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (moniker) *moniker = nullptr;
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COleSite::GetContainer(IOleContainer** container) {
  if (container) *container = nullptr;
  // No container: the control sees no other embedded objects to enumerate.
  return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE COleSite::ShowObject() {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE COleSite::OnShowWindow(BOOL) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE COleSite::RequestNewObjectLayout() {
  return E_NOTIMPL;
}

// ---- IOleWindow ----

HRESULT STDMETHODCALLTYPE COleSite::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = window_;
  // A detached site still writes its null window but reports failure.
  return window_ ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE COleSite::ContextSensitiveHelp(BOOL) {
  return E_NOTIMPL;
}

// ---- IOleInPlaceSite ----

HRESULT STDMETHODCALLTYPE COleSite::CanInPlaceActivate() {
  // S_FALSE declines activation once the site no longer has a window.
  return window_ ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE COleSite::OnInPlaceActivate() {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE COleSite::OnUIActivate() {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE COleSite::GetWindowContext(IOleInPlaceFrame** frame,
                                                     IOleInPlaceUIWindow** doc, LPRECT position,
                                                     LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
  if (!frame || !doc || !position || !clip || !info) return E_POINTER;
  *frame = static_cast<IOleInPlaceFrame*>(this);
  // The frame handed out is this object, with a reference the caller releases.
  AddRef();
  *doc = nullptr;
  RECT client{};
  // A detached site reports an empty rectangle.
  if (window_) GetClientRect(window_, &client);
  *position = client;
  *clip = client;
  info->cb = sizeof *info;
  info->fMDIApp = FALSE;
  info->hwndFrame = window_;
  info->haccel = nullptr;
  info->cAccelEntries = 0;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE COleSite::Scroll(SIZE) {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COleSite::OnUIDeactivate(BOOL) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE COleSite::OnInPlaceDeactivate() {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE COleSite::DiscardUndoState() {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COleSite::DeactivateAndUndo() {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COleSite::OnPosRectChange(LPCRECT) {
  // The page area's size is the window's to decide, not the page's.
  return S_OK;
}

// ---- IOleInPlaceUIWindow, IOleInPlaceFrame: no tool space, no menus ----

HRESULT STDMETHODCALLTYPE COleSite::GetBorder(LPRECT) {
  // No border space is offered for tool bars.
  return INPLACE_E_NOTOOLSPACE;
}

HRESULT STDMETHODCALLTYPE COleSite::RequestBorderSpace(LPCBORDERWIDTHS) {
  return INPLACE_E_NOTOOLSPACE;
}

HRESULT STDMETHODCALLTYPE COleSite::SetBorderSpace(LPCBORDERWIDTHS) {
  return OLE_E_INVALIDRECT;
}

HRESULT STDMETHODCALLTYPE COleSite::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE COleSite::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COleSite::SetMenu(HMENU, HOLEMENU, HWND) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE COleSite::RemoveMenus(HMENU) {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COleSite::SetStatusText(LPCOLESTR) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE COleSite::EnableModeless(BOOL) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE COleSite::TranslateAccelerator(LPMSG, WORD) {
  // S_FALSE leaves every key to the control's normal handling.
  return S_FALSE;
}

// ---- IDocHostUIHandler ----

HRESULT STDMETHODCALLTYPE COleSite::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) {
  // The page is part of the window's face: no browser menu on right click.
  return S_OK;
}

HRESULT STDMETHODCALLTYPE COleSite::GetHostInfo(DOCHOSTUIINFO* info) {
  if (!info) return E_POINTER;
  info->cbSize = sizeof *info;
  // No 3D border, no help menu, themed controls and DPI-aware layout.
  info->dwFlags = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_DISABLE_HELP_MENU | DOCHOSTUIFLAG_THEME |
                  DOCHOSTUIFLAG_DPI_AWARE;
  info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
  info->pchHostCss = nullptr;
  info->pchHostNS = nullptr;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE COleSite::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*,
                                           IOleInPlaceFrame*, IOleInPlaceUIWindow*) {
  // S_OK: the host shows no menus or tool bars of the engine's.
  return S_OK;
}

HRESULT STDMETHODCALLTYPE COleSite::HideUI() {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE COleSite::UpdateUI() {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE COleSite::OnDocWindowActivate(BOOL) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE COleSite::OnFrameWindowActivate(BOOL) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE COleSite::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE COleSite::TranslateAccelerator(LPMSG, const GUID*, DWORD) {
  // S_FALSE: the key is not taken here, so the engine handles it.
  return S_FALSE;
}

HRESULT STDMETHODCALLTYPE COleSite::GetOptionKeyPath(LPOLESTR* key, DWORD) {
  if (key) *key = nullptr;
  // S_FALSE with no key path keeps the engine's default settings.
  return S_FALSE;
}

HRESULT STDMETHODCALLTYPE COleSite::GetDropTarget(IDropTarget*, IDropTarget** target) {
  if (target) *target = nullptr;
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COleSite::GetExternal(IDispatch** external) {
  if (!external) return E_POINTER;
  *external = external_;
  // A detached site writes null and answers S_FALSE, so the page's window.external has no object
  // behind it.
  if (!external_) return S_FALSE;
  // The caller owns the reference added here.
  external_->AddRef();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE COleSite::TranslateUrl(DWORD, LPWSTR, LPWSTR* out) {
  if (out) *out = nullptr;
  // S_FALSE with null leaves every address as the page gave it.
  return S_FALSE;
}

HRESULT STDMETHODCALLTYPE COleSite::FilterDataObject(IDataObject*, IDataObject** out) {
  if (out) *out = nullptr;
  return S_FALSE;
}

// ---- IDispatch: ambient properties ----

HRESULT STDMETHODCALLTYPE COleSite::GetTypeInfoCount(UINT* count) {
  if (count) *count = 0;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE COleSite::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COleSite::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COleSite::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*,
                                           VARIANT* result, EXCEPINFO*, UINT*) {
  // Only property reads are answered; anything else, and any ID not below, gets
  // DISP_E_MEMBERNOTFOUND, which leaves the control's own default in place.
  if (!(flags & DISPATCH_PROPERTYGET) || !result) return DISP_E_MEMBERNOTFOUND;
  VariantInit(result);
  switch (id) {
    case DISPID_AMBIENT_DLCONTROL:
      result->vt = VT_I4;
      result->lVal = kDownloadControl;
      return S_OK;
    case DISPID_AMBIENT_USERAGENT:
      result->vt = VT_BSTR;
      // A new BSTR that the caller frees when it clears the result.
      result->bstrVal = Utf8ToBstr(kWebUserAgent);
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}
