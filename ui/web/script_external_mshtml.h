// The page's window.external: one method, jsToNative(token, count, method,
// argument), which the script offered to the publisher's document wraps as
// jsToNative(method, argument). IDispatch calls are synchronous, so the page
// gets its answer as the call's value, as jsToNative promises.
#pragma once

#include <windows.h>
// After windows.h: OLE Automation needs its types.
#include <oaidl.h>

class CPageHost;

class CScriptExternal final : public IDispatch {
 public:
  explicit CScriptExternal(CPageHost* page) : page_(page) {}
  // The page host is going; later calls answer undefined.
  void Detach() { page_ = nullptr; }

  // ---- IUnknown ----
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // ---- IDispatch ----
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO*, UINT*) override;

 private:
  ~CScriptExternal() = default;

  ULONG references_ = 1;
  CPageHost* page_;
};
