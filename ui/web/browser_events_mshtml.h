// The WebBrowser's DWebBrowserEvents2, received through its connection point
// and handed to the page host: which frame moved, loaded or failed, new
// windows and downloads (both cancelled), the title.
#pragma once

#include <windows.h>
// After windows.h: OLE Automation needs its types.
#include <oaidl.h>

#include <string>

class CPageHost;

class CBrowserEvents final : public IDispatch {
 public:
  // browser is the control whose own frame is the main frame (not AddRef'd:
  // it outlives the connection).
  CBrowserEvents(CPageHost* page, IUnknown* browser) : page_(page), browser_(browser) {}
  // The page host is going; later events are ignored.
  void Detach() { page_ = nullptr; }

  // ---- IUnknown ----
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // ---- IDispatch ----
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                                   EXCEPINFO*, UINT*) override;

 private:
  ~CBrowserEvents() = default;

  bool IsMainFrame(const VARIANT& frame) const;
  void Dispatch(DISPID id, const VARIANT* args, UINT count);

  ULONG references_ = 1;
  CPageHost* page_;
  IUnknown* browser_;
  // The address last asked for in the main frame: FileDownload names none.
  std::string navigating_;
};
