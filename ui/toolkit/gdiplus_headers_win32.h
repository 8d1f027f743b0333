// GDI+ as the toolkit includes it (internal to the toolkit).
#pragma once

// GDI+ needs the COM declarations that WIN32_LEAN_AND_MEAN leaves out, before it.
// clang-format off
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
// clang-format on
