// What the MSHTML side reads from and hands to COM: BSTRs and VARIANTs as
// UTF-8 text, numbers and the by-reference "Cancel" flags of the browser's
// events.
#pragma once

#include <windows.h>
// After windows.h: OLE Automation needs its types.
#include <oleauto.h>

#include <optional>
#include <string>
#include <string_view>

std::string BstrToUtf8(BSTR text);
// A new BSTR the receiver frees (SysFreeString).
BSTR Utf8ToBstr(std::string_view text);

// The value as text when it is a string, by value or by reference; nullopt
// for anything else (undefined, null, numbers, objects).
std::optional<std::string> VariantString(const VARIANT& value);
// The value as a number (0 when it is none).
long VariantLong(const VARIANT& value);
// Where a by-reference boolean (an event's Cancel) is written; null when the
// value is not one.
VARIANT_BOOL* VariantBoolOut(const VARIANT& value);
// The dispatch object a value holds (by value or by reference), not AddRef'd.
IDispatch* VariantDispatch(const VARIANT& value);

// Whether two interface pointers belong to one COM object.
bool SameObject(IUnknown* a, IUnknown* b);
