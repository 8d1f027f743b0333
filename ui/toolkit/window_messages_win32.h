// The toolkit's private window messages (internal to the toolkit).
#pragma once

#include <windows.h>

namespace toolkit {

// A task handed over by WindowHandle::Post or Send; lParam owns it.
constexpr UINT kTaskMessage = WM_APP + 0x51;
// The window's picture is out of date; posted once per batch of changes.
constexpr UINT kPaintMessage = WM_APP + 0x52;

}  // namespace toolkit
