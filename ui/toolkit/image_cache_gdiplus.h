// Skin images decoded once and kept as premultiplied GDI+ bitmaps, by archive
// path (internal to the toolkit).
#pragma once

#include <windows.h>
// GDI+ needs the COM declarations that WIN32_LEAN_AND_MEAN leaves out.
#include <gdiplus.h>
#include <objidl.h>

#include <string_view>

namespace toolkit {

// The image at the archive path (forward or backslashes), or null when it
// cannot be read or decoded. The cache keeps ownership; bitmaps stay valid
// until ClearImageCache.
Gdiplus::Bitmap* GetSkinImage(std::string_view path);
void ClearImageCache();

}  // namespace toolkit
