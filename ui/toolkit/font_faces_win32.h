// Which installed face draws a layout font (internal to the toolkit): the
// layouts name "微软雅黑" (Microsoft YaHei), which a system without it replaces
// by another face with Chinese glyphs.
#pragma once

#include <string>

#include "ui/toolkit/layout_document.h"

namespace toolkit {

// The first installed of: the layout's face, the same without " Light",
// Microsoft YaHei, Noto Sans CJK SC (what Wine finds through fontconfig), and
// the system's default face when none is.
std::wstring ResolveFontFace(const LayoutFont& font);
// Whether GDI knows the face (by its own or its localised name).
bool IsFaceInstalled(const std::wstring& face);
// Light faces ("微软雅黑 Light") are drawn light.
bool IsLightFace(const LayoutFont& font);
// Character height in pixels on this screen: the layout's 96-dpi size scaled.
int FontPixelHeight(const LayoutFont& font);
// Screen dpi over 96.
double DpiScale();

}  // namespace toolkit
