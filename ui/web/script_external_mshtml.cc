/*
 * Exposes a single dispatch name, jsToNative, as DISPID 1, and forwards its calls to
 * CPageHost::ScriptCall, returning a string reply as a BSTR. The object starts with one reference
 * and deletes itself when the count reaches zero. Detach cuts the link to the page host, after
 * which every call still succeeds but answers undefined.
 */
#include "ui/web/script_external_mshtml.h"

#include <optional>
#include <string>
#include <vector>

#include "ui/web/com_values_mshtml.h"
#include "ui/web/page_host.h"

namespace {

constexpr DISPID kJsToNative = 1;

}  // namespace

HRESULT STDMETHODCALLTYPE CScriptExternal::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CScriptExternal::AddRef() {
  return ++references_;
}

ULONG STDMETHODCALLTYPE CScriptExternal::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT STDMETHODCALLTYPE CScriptExternal::GetTypeInfoCount(UINT* count) {
  if (count) *count = 0;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CScriptExternal::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CScriptExternal::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                                         DISPID* ids) {
  if (!names || !ids || count == 0) return E_INVALIDARG;
  // Every slot starts as DISPID_UNKNOWN, so a caller never reads an uninitialised id.
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  // The match is exact and case-sensitive.
  if (!names[0] || lstrcmpW(names[0], L"jsToNative") != 0) return DISP_E_UNKNOWNNAME;
  ids[0] = kJsToNative;
  // Extra names, as for named arguments, are refused even though ids[0] is filled.
  return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT STDMETHODCALLTYPE CScriptExternal::Invoke(DISPID id, REFIID, LCID, WORD flags,
                                                  DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                                  UINT*) {
  if (id != kJsToNative) return DISP_E_MEMBERNOTFOUND;
  if (!(flags & DISPATCH_METHOD) || !params) return DISP_E_MEMBERNOTFOUND;
  if (result) VariantInit(result);  // undefined unless answered below
  // The offered wrapper always passes four: token, the page's argument count
  // and its first two arguments. Anything else was not made by it.
  if (params->cArgs != 4 || !page_) return S_OK;
  // DISPPARAMS holds the arguments last first.
  const VARIANT* args = params->rgvarg;
  // jsToNative(token, 2, "refresh", "") arrives as rgvarg[3] = token, [2] = 2, [1] = "refresh",
  // [0] = "".
  const std::optional<std::string> token = VariantString(args[3]);
  if (!token) return S_OK;
  const long count = VariantLong(args[2]);
  // The count only sizes the vector; any count except 2 leaves a size ScriptCall rejects.
  if (count < 0 || count > 64) return S_OK;
  std::vector<std::optional<std::string>> arguments(static_cast<std::size_t>(count));
  if (count > 0) arguments[0] = VariantString(args[1]);
  // Missing or non-string arguments stay nullopt, which ScriptCall also refuses.
  if (count > 1) arguments[1] = VariantString(args[0]);
  const web_bridge::Reply reply = page_->ScriptCall(*token, arguments);
  if (reply && result) {
    result->vt = VT_BSTR;
    result->bstrVal = Utf8ToBstr(*reply);
  }
  return S_OK;
}
