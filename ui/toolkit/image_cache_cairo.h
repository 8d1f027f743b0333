// Skin images decoded once and kept as Cairo surfaces, by archive path.
#pragma once

#include <cairo.h>

#include <string>
#include <string_view>

namespace toolkit {

// The image at the archive path (forward or backslashes), or null when it
// cannot be read or decoded. The cache keeps ownership; surfaces stay valid
// until ClearImageCache.
cairo_surface_t* GetSkinImage(std::string_view path);
void ClearImageCache();

}  // namespace toolkit
