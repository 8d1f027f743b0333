/*
 * Converts COM's BSTRs and VARIANTs to and from UTF-8 text and plain values. Every VARIANT reader
 * first passes its value through Plain, so a by-reference wrapper reads like the value it points
 * to. Each reader then accepts only its own types and otherwise returns nullopt, zero or null.
 */
#include "ui/web/com_values_mshtml.h"

#include "base/core/text.h"

namespace {

// A by-reference VARIANT (what the browser's events pass) seen through.
const VARIANT& Plain(const VARIANT& value) {
  // Only one level is unwrapped; a wrapper whose pointer is null comes back unchanged and matches
  // no reader's type.
  if (value.vt == (VT_VARIANT | VT_BYREF) && value.pvarVal) return *value.pvarVal;
  return value;
}

}  // namespace

std::string BstrToUtf8(BSTR text) {
  if (!text) return {};
  // The length comes from SysStringLen, so embedded nulls pass through; a null BSTR reads as
  // empty.
  return WideToUtf8(std::wstring_view(text, SysStringLen(text)));
}

BSTR Utf8ToBstr(std::string_view text) {
  const std::wstring wide = Utf8ToWide(text);
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

std::optional<std::string> VariantString(const VARIANT& value) {
  const VARIANT& plain = Plain(value);
  if (plain.vt == VT_BSTR) return BstrToUtf8(plain.bstrVal);
  if (plain.vt == (VT_BSTR | VT_BYREF) && plain.pbstrVal) return BstrToUtf8(*plain.pbstrVal);
  return std::nullopt;
}

long VariantLong(const VARIANT& value) {
  VARIANT number;
  VariantInit(&number);
  // VariantChangeType only reads its source, though its signature says otherwise.
  auto* source = const_cast<VARIANT*>(&Plain(value));
  // VariantChangeType converts strings and other numeric types, so a BSTR "42" gives 42; text that
  // is not a number gives 0.
  if (FAILED(VariantChangeType(&number, source, 0, VT_I4))) return 0;
  return number.lVal;
}

VARIANT_BOOL* VariantBoolOut(const VARIANT& value) {
  const VARIANT& plain = Plain(value);
  return plain.vt == (VT_BOOL | VT_BYREF) ? plain.pboolVal : nullptr;
}

IDispatch* VariantDispatch(const VARIANT& value) {
  const VARIANT& plain = Plain(value);
  if (plain.vt == VT_DISPATCH) return plain.pdispVal;
  if (plain.vt == (VT_DISPATCH | VT_BYREF) && plain.ppdispVal) return *plain.ppdispVal;
  return nullptr;
}

bool SameObject(IUnknown* a, IUnknown* b) {
  if (!a || !b) return false;
  // COM's identity rule: the IUnknown of one object is always the same pointer.
  IUnknown* first = nullptr;
  IUnknown* second = nullptr;
  // Each successful QueryInterface adds a reference, so both are released whatever the comparison
  // gave.
  const bool same = SUCCEEDED(a->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&first))) &&
                    SUCCEEDED(b->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&second))) &&
                    first == second;
  if (first) first->Release();
  if (second) second->Release();
  return same;
}
