// Paints a placed control tree with GDI+ (images, fills and text through one
// API; mixing APIs on one bitmap loses drawing under Wine): background colour
// and image, state images, the progress fill, text in the layout's fonts and
// borders. Text and border colours are drawn opaque whatever their alpha.
// Internal to the toolkit.
#pragma once

#include <string>

#include "ui/toolkit/layout_document.h"

namespace toolkit {

// Paints the whole window, clipped to the layout's rounded corners, into
// top-down 32-bit premultiplied BGRA pixels of the given size (stride 4 ×
// width), over what they hold.
void PaintWindowPixels(const LayoutDocument& document, void* pixels, Size size);
// The same picture as a PNG file.
bool SaveWindowPng(const LayoutDocument& document, const std::wstring& file);

}  // namespace toolkit
