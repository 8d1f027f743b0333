#include "ui/toolkit/painter_gdiplus.h"

#include <algorithm>
#include <vector>

#include "base/core/text.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/font_faces_win32.h"
#include "ui/toolkit/gdiplus_headers_win32.h"
#include "ui/toolkit/gdiplus_session_win32.h"
#include "ui/toolkit/image_cache_gdiplus.h"
#include "ui/toolkit/paint_rules.h"

namespace toolkit {
namespace {

using Gdiplus::Graphics;

Gdiplus::Color Opaque(Argb color) {
  return Gdiplus::Color(255, (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

Gdiplus::Color WithAlpha(Argb color) {
  return Gdiplus::Color((color >> 24) & 0xFF, (color >> 16) & 0xFF, (color >> 8) & 0xFF,
                        color & 0xFF);
}

Gdiplus::Rect ToGdi(const Rect& r) {
  return Gdiplus::Rect(r.left, r.top, r.Width(), r.Height());
}

// Draws the source part of the image into dest (window coordinates). Edges
// repeat mirrored rather than fading, so scaled parts keep their borders.
void DrawImagePart(Graphics& g, Gdiplus::Bitmap* image, Rect source, const Rect& dest) {
  if (source.Empty() || dest.Empty()) return;
  bool unscaled = source.Width() == dest.Width() && source.Height() == dest.Height();
  g.SetInterpolationMode(unscaled ? Gdiplus::InterpolationModeNearestNeighbor
                                  : Gdiplus::InterpolationModeHighQualityBilinear);
  Gdiplus::ImageAttributes attributes;
  attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
  g.DrawImage(image, ToGdi(dest), source.left, source.top, source.Width(), source.Height(),
              Gdiplus::UnitPixel, &attributes);
}

Rect WholeImage(Gdiplus::Bitmap* image) {
  return {0, 0, static_cast<int>(image->GetWidth()), static_cast<int>(image->GetHeight())};
}

void DrawImage(Graphics& g, const ImageRef& ref, const Rect& control) {
  Gdiplus::Bitmap* image = GetSkinImage(ref.file);
  if (!image) return;
  Rect source = ref.source.value_or(WholeImage(image));
  DrawImagePart(g, image, source, ImageDest(ref, control));
}

void DrawProgressFill(Graphics& g, const Progress& bar) {
  const auto& fore = bar.ForeImage();
  if (!fore) return;
  Gdiplus::Bitmap* image = GetSkinImage(fore->file);
  if (!image) return;
  const Rect whole = WholeImage(image);
  if (const auto parts = ProgressFillParts(bar, Size{whole.right, whole.bottom})) {
    DrawImagePart(g, image, parts->source, parts->dest);
  }
}

void DrawText(Graphics& g, const LayoutDocument& document, const Label& control) {
  if (control.Text().empty()) return;
  Rect area = control.Pos().Deflate(control.TextPadding());
  if (area.Empty()) return;
  const Argb color = TextColorFor(control);

  LayoutFont layoutFont = document.Font(FontIdFor(control));
  Gdiplus::FontFamily family(ResolveFontFace(layoutFont).c_str());
  if (family.GetLastStatus() != Gdiplus::Ok) return;
  int style = (layoutFont.bold ? Gdiplus::FontStyleBold : 0) |
              (layoutFont.italic ? Gdiplus::FontStyleItalic : 0);
  Gdiplus::Font font(&family, static_cast<Gdiplus::REAL>(FontPixelHeight(layoutFont)), style,
                     Gdiplus::UnitPixel);
  Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap);
  format.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
  format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
  switch (control.Align()) {
    case TextAlign::kLeft:
      format.SetAlignment(Gdiplus::StringAlignmentNear);
      break;
    case TextAlign::kCenter:
      format.SetAlignment(Gdiplus::StringAlignmentCenter);
      break;
    case TextAlign::kRight:
      format.SetAlignment(Gdiplus::StringAlignmentFar);
      break;
  }
  Gdiplus::SolidBrush brush(Opaque(color));
  std::wstring text = Utf8ToWide(control.Text());
  Gdiplus::RectF box(static_cast<Gdiplus::REAL>(area.left), static_cast<Gdiplus::REAL>(area.top),
                     static_cast<Gdiplus::REAL>(area.Width()),
                     static_cast<Gdiplus::REAL>(area.Height()));
  g.DrawString(text.c_str(), static_cast<INT>(text.size()), &font, box, &format, &brush);
}

// Whole-pixel edges, inside the control, like the layout's border.
void DrawBorder(Graphics& g, const Control& control) {
  int size = control.BorderSize();
  if (size <= 0 || !control.BorderColor()) return;
  const Rect& r = control.Pos();
  Gdiplus::SolidBrush brush(Opaque(*control.BorderColor()));
  g.FillRectangle(&brush, r.left, r.top, r.Width(), size);
  g.FillRectangle(&brush, r.left, r.bottom - size, r.Width(), size);
  g.FillRectangle(&brush, r.left, r.top, size, r.Height());
  g.FillRectangle(&brush, r.right - size, r.top, size, r.Height());
}

void PaintControl(Graphics& g, const LayoutDocument& document, Control& control) {
  if (!control.IsVisible()) return;
  const Rect& pos = control.Pos();
  Gdiplus::GraphicsState saved = g.Save();
  g.SetClip(ToGdi(pos), Gdiplus::CombineModeIntersect);
  if (control.BkColor()) {
    Gdiplus::SolidBrush brush(WithAlpha(*control.BkColor()));
    g.FillRectangle(&brush, ToGdi(pos));
  }
  if (control.BkImage()) DrawImage(g, *control.BkImage(), pos);
  if (const auto* bar = As<Progress>(&control)) DrawProgressFill(g, *bar);
  if (const auto* button = As<Button>(&control)) {
    if (const auto& face = button->FaceImage()) DrawImage(g, *face, pos);
  }
  if (const Label* label = PaintedLabel(control)) DrawText(g, document, *label);
  DrawBorder(g, control);

  for (const auto& child : control.Children()) {
    if (control.ShowsChild(*child)) PaintControl(g, document, *child);
  }
  g.Restore(saved);
}

void PaintWindow(Graphics& g, const LayoutDocument& document) {
  if (!document.Root()) return;
  g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  // Grey-scale smoothing: sub-pixel colours would be wrong in a window whose
  // pixels carry their own alpha.
  g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
  Size size = document.PlacedSize();
  Size corner = document.Window().roundCorner;
  if (corner.cx > 0 && corner.cy > 0) {
    // An elliptical arc per corner, like a rounded window region.
    int w = 2 * corner.cx, h = 2 * corner.cy;
    Gdiplus::GraphicsPath path;
    path.AddArc(size.cx - w, 0, w, h, 270, 90);
    path.AddArc(size.cx - w, size.cy - h, w, h, 0, 90);
    path.AddArc(0, size.cy - h, w, h, 90, 90);
    path.AddArc(0, 0, w, h, 180, 90);
    path.CloseFigure();
    g.SetClip(&path, Gdiplus::CombineModeIntersect);
  }
  PaintControl(g, document, *document.Root());
}

bool PngEncoder(CLSID* encoder) {
  UINT count = 0, bytes = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return false;
  std::vector<unsigned char> buffer(bytes);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  if (Gdiplus::GetImageEncoders(count, bytes, codecs) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    if (std::wstring(codecs[i].MimeType) == L"image/png") {
      *encoder = codecs[i].Clsid;
      return true;
    }
  }
  return false;
}

}  // namespace

void PaintWindowPixels(const LayoutDocument& document, void* pixels, Size size) {
  if (!StartGdiplus()) return;
  Gdiplus::Bitmap target(size.cx, size.cy, size.cx * 4, PixelFormat32bppPARGB,
                         static_cast<BYTE*>(pixels));
  Graphics g(&target);
  PaintWindow(g, document);
}

bool SaveWindowPng(const LayoutDocument& document, const std::wstring& file) {
  Size size = document.PlacedSize();
  if (size.cx <= 0 || size.cy <= 0 || !StartGdiplus()) return false;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.cx) * size.cy, 0);
  PaintWindowPixels(document, pixels.data(), size);
  Gdiplus::Bitmap picture(size.cx, size.cy, size.cx * 4, PixelFormat32bppPARGB,
                          reinterpret_cast<BYTE*>(pixels.data()));
  CLSID png;
  return PngEncoder(&png) && picture.Save(file.c_str(), &png, nullptr) == Gdiplus::Ok;
}

}  // namespace toolkit
