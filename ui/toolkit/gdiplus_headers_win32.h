// GDI+ as the toolkit includes it (internal to the toolkit).
#pragma once

#include <windows.h>
// GDI+ needs the COM declarations that WIN32_LEAN_AND_MEAN leaves out.
#include <gdiplus.h>
#include <objidl.h>
