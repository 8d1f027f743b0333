#include "ui/toolkit/painter_cairo.h"

#include <gdk/gdk.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/toolkit/button.h"
#include "ui/toolkit/image_cache_cairo.h"
#include "ui/toolkit/paint_rules.h"

namespace toolkit {
namespace {

constexpr const char* kCjkFallback = "Noto Sans CJK SC";

void SetOpaque(cairo_t* cr, Argb color) {
  cairo_set_source_rgb(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                       (color & 0xFF) / 255.0);
}

void SetWithAlpha(cairo_t* cr, Argb color) {
  cairo_set_source_rgba(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                        (color & 0xFF) / 255.0, ((color >> 24) & 0xFF) / 255.0);
}

// Draws the source part of the image into dest (window coordinates).
void DrawImagePart(cairo_t* cr, cairo_surface_t* image, Rect source, const Rect& dest) {
  if (source.Empty() || dest.Empty()) return;
  cairo_save(cr);
  cairo_rectangle(cr, dest.left, dest.top, dest.Width(), dest.Height());
  cairo_clip(cr);
  cairo_translate(cr, dest.left, dest.top);
  double sx = static_cast<double>(dest.Width()) / source.Width();
  double sy = static_cast<double>(dest.Height()) / source.Height();
  cairo_scale(cr, sx, sy);
  cairo_set_source_surface(cr, image, -source.left, -source.top);
  cairo_pattern_t* pattern = cairo_get_source(cr);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(pattern,
                           sx == 1.0 && sy == 1.0 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
}

void DrawImage(cairo_t* cr, const ImageRef& ref, const Rect& control) {
  cairo_surface_t* image = GetSkinImage(ref.file);
  if (!image) return;
  Rect whole{0, 0, cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)};
  Rect source = ref.source.value_or(whole);
  DrawImagePart(cr, image, source, ImageDest(ref, control));
}

void DrawProgressFill(cairo_t* cr, const Progress& bar) {
  const auto& fore = bar.ForeImage();
  if (!fore) return;
  cairo_surface_t* image = GetSkinImage(fore->file);
  if (!image) return;
  const Size size{cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)};
  if (const auto parts = ProgressFillParts(bar, size)) {
    DrawImagePart(cr, image, parts->source, parts->dest);
  }
}

void DrawText(cairo_t* cr, const LayoutDocument& document, const Label& control) {
  if (control.Text().empty()) return;
  Rect area = control.Pos().Deflate(control.TextPadding());
  if (area.Empty()) return;
  const Argb color = TextColorFor(control);

  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = MakeFontDescription(document.Font(FontIdFor(control)), DpiScale());
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_text(layout, control.Text().c_str(), -1);
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  pango_layout_set_width(layout, area.Width() * PANGO_SCALE);
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  switch (control.Align()) {
    case TextAlign::kLeft:
      pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
      break;
    case TextAlign::kCenter:
      pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
      break;
    case TextAlign::kRight:
      pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
      break;
  }
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  cairo_save(cr);
  cairo_rectangle(cr, area.left, area.top, area.Width(), area.Height());
  cairo_clip(cr);
  SetOpaque(cr, color);
  const int textTop = area.top + (area.Height() - height) / 2;  // whole pixels keep text crisp
  cairo_move_to(cr, area.left, textTop);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
  g_object_unref(layout);
}

void DrawBorder(cairo_t* cr, const Control& control) {
  if (control.BorderSize() <= 0 || !control.BorderColor()) return;
  const Rect& pos = control.Pos();
  double half = control.BorderSize() / 2.0;
  SetOpaque(cr, *control.BorderColor());
  cairo_set_line_width(cr, control.BorderSize());
  cairo_rectangle(cr, pos.left + half, pos.top + half, pos.Width() - 2 * half,
                  pos.Height() - 2 * half);
  cairo_stroke(cr);
}

void PaintControl(cairo_t* cr, const LayoutDocument& document, Control& control) {
  if (!control.IsVisible()) return;
  const Rect& pos = control.Pos();
  cairo_save(cr);
  cairo_rectangle(cr, pos.left, pos.top, pos.Width(), pos.Height());
  cairo_clip(cr);
  if (control.BkColor()) {
    SetWithAlpha(cr, *control.BkColor());
    cairo_rectangle(cr, pos.left, pos.top, pos.Width(), pos.Height());
    cairo_fill(cr);
  }
  if (control.BkImage()) DrawImage(cr, *control.BkImage(), pos);
  if (const auto* bar = As<Progress>(&control)) DrawProgressFill(cr, *bar);
  if (const auto* button = As<Button>(&control)) {
    if (const auto& face = button->FaceImage()) DrawImage(cr, *face, pos);
  }
  if (const Label* label = PaintedLabel(control)) DrawText(cr, document, *label);
  DrawBorder(cr, control);
  control.PaintCustom(cr);

  for (const auto& child : control.Children()) {
    if (control.ShowsChild(*child)) PaintControl(cr, document, *child);
  }
  cairo_restore(cr);
}

}  // namespace

void PaintTree(cairo_t* cr, const LayoutDocument& document, Control& root) {
  PaintControl(cr, document, root);
}

void PaintWindow(cairo_t* cr, const LayoutDocument& document) {
  if (!document.Root()) return;
  Size size = document.PlacedSize();
  Size corner = document.Window().roundCorner;
  cairo_save(cr);
  if (corner.cx > 0 && corner.cy > 0) {
    // An elliptical arc per corner, like a rounded window region.
    double rx = corner.cx, ry = corner.cy;
    cairo_new_path(cr);
    auto arc = [&](double cx, double cy, double from) {
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_scale(cr, rx, ry);
      cairo_arc(cr, 0, 0, 1, from, from + M_PI / 2);
      cairo_restore(cr);
    };
    arc(size.cx - rx, ry, -M_PI / 2);
    arc(size.cx - rx, size.cy - ry, 0);
    arc(rx, size.cy - ry, M_PI / 2);
    arc(rx, ry, M_PI);
    cairo_close_path(cr);
    cairo_clip(cr);
  }
  PaintTree(cr, document, *document.Root());
  cairo_restore(cr);
}

std::string FontFamilies(const LayoutFont& font) {
  std::string face = font.face;
  const std::string light = " Light";
  if (face.size() > light.size() && face.ends_with(light)) face.resize(face.size() - light.size());
  std::string families;
  if (!face.empty()) families = face + ",";
  return families + kCjkFallback + ",sans-serif";
}

PangoFontDescription* MakeFontDescription(const LayoutFont& font, double dpiScale) {
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, FontFamilies(font).c_str());
  pango_font_description_set_absolute_size(description,
                                           std::max(1.0, font.size * dpiScale) * PANGO_SCALE);
  bool light = font.face.ends_with(" Light");
  pango_font_description_set_weight(description, font.bold ? PANGO_WEIGHT_BOLD
                                                 : light   ? PANGO_WEIGHT_LIGHT
                                                           : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(description,
                                   font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return description;
}

double DpiScale() {
  GdkScreen* screen = gdk_screen_get_default();
  if (!screen) return 1.0;
  double resolution = gdk_screen_get_resolution(screen);
  return resolution > 0 ? resolution / 96.0 : 1.0;
}

}  // namespace toolkit
