// Paints a placed control tree with Cairo and Pango: background colour and
// image, state images, the progress fill, text in the layout's fonts and
// borders. Text and border colours are drawn opaque whatever their alpha.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include "ui/toolkit/layout_document.h"

namespace toolkit {

// Paints the shown part of the tree below root; cr is in window coordinates.
void PaintTree(cairo_t* cr, const LayoutDocument& document, Control& root);
// Paints the whole window: the tree, clipped to the layout's rounded corners.
void PaintWindow(cairo_t* cr, const LayoutDocument& document);
// A Pango description for a layout font: the layout's face first, then a CJK
// face fontconfig has, sized in pixels scaled by dpiScale.
PangoFontDescription* MakeFontDescription(const LayoutFont& font, double dpiScale = 1.0);
// The font family list used for a layout face (for CSS of native widgets).
std::string FontFamilies(const LayoutFont& font);
// Screen dpi over 96 (1 without a display).
double DpiScale();

}  // namespace toolkit
