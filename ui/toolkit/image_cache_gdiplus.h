// Skin images decoded once and kept as premultiplied GDI+ bitmaps, by archive
// path (internal to the toolkit).
#pragma once

#include <string_view>

#include "ui/toolkit/gdiplus_headers_win32.h"

namespace toolkit {

// The image at the archive path (forward or backslashes), or null when it
// cannot be read or decoded. The cache keeps ownership; bitmaps stay valid
// until ClearImageCache.
Gdiplus::Bitmap* GetSkinImage(std::string_view path);
void ClearImageCache();

}  // namespace toolkit
