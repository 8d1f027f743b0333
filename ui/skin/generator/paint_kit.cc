/*
 * Implements the colour arithmetic, path and pattern helpers, seeded number source, Pango text
 * helpers and PNG writer that the generator's drawing callbacks use. Colours are plain doubles in
 * 0..1 and are blended linearly. Shapes are added to the cairo context's current path for the
 * caller to fill or stroke, while FillVertical and Glow fill for themselves. Patterns from
 * LinearGradient belong to the caller, who sets and then destroys them. Each text helper builds a
 * fresh Pango layout from the current context and releases it before returning.
 */
#include "ui/skin/generator/paint_kit.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace skinart {

Rgba Hex(std::uint32_t rgb, double alpha) {
  // Divides each byte of 0xRRGGBB by 255, e.g. 0xFF8000 gives r 1, g about 0.502, b 0; bits above
  // the low 24 are ignored.
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

// Blends every channel including alpha: t of 0 returns x, t of 1 returns y, and values outside
// 0..1 extrapolate.
Rgba Mix(const Rgba& x, const Rgba& y, double t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
          x.a + (y.a - x.a) * t};
}

Rgba Lighten(const Rgba& c, double amount) {
  // The target keeps c's own alpha, so lightening and darkening never change opacity.
  return Mix(c, Rgba{1, 1, 1, c.a}, amount);
}
Rgba Darken(const Rgba& c, double amount) {
  return Mix(c, Rgba{0, 0, 0, c.a}, amount);
}

Rgba Grey(const Rgba& c) {
  // The weights sum to 1, so white stays white and any grey comes back unchanged.
  double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
  return {l, l, l, c.a};
}

void SetColor(cairo_t* cr, const Rgba& c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // Clamping to half the shorter side keeps the corner arcs from overlapping; new_sub_path stops
  // the shape from joining an earlier point with a line.
  radius = std::min({radius, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

cairo_pattern_t* LinearGradient(double x0, double y0, double x1, double y1,
                                const std::vector<Stop>& stops) {
  // Stops are added in the given order; the caller owns the returned pattern and must destroy it.
  cairo_pattern_t* pattern = cairo_pattern_create_linear(x0, y0, x1, y1);
  for (const auto& stop : stops) {
    cairo_pattern_add_color_stop_rgba(pattern, stop.offset, stop.color.r, stop.color.g,
                                      stop.color.b, stop.color.a);
  }
  return pattern;
}

void FillVertical(cairo_t* cr, double x, double y, double w, double h,
                  const std::vector<Stop>& stops) {
  cairo_pattern_t* pattern = LinearGradient(0, y, 0, y + h, stops);
  cairo_set_source(cr, pattern);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
}

void Glow(cairo_t* cr, double cx, double cy, double radius, const Rgba& color) {
  cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  cairo_pattern_add_color_stop_rgba(pattern, 0, color.r, color.g, color.b, color.a);
  // A middle stop at 40 percent carrying 35 percent of the alpha makes the glow drop quickly near
  // the centre, then fade slowly to clear at the rim.
  cairo_pattern_add_color_stop_rgba(pattern, 0.4, color.r, color.g, color.b, color.a * 0.35);
  cairo_pattern_add_color_stop_rgba(pattern, 1, color.r, color.g, color.b, 0);
  cairo_set_source(cr, pattern);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
}

double Dice::Next() {
  // A linear congruential step whose uint32 arithmetic wraps modulo 2 to the 32, so a seed always
  // yields the same sequence.
  state_ = state_ * 1664525u + 1013904223u;
  // The top 24 bits over 2 to the 24 give values from 0 up to just below 1.
  return (state_ >> 8) / static_cast<double>(1u << 24);
}

namespace {

PangoLayout* MakeLayout(cairo_t* cr, const std::string& text, const std::string& font) {
  // The layout copies the font description, so it is freed at once; callers release the layout.
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* description = pango_font_description_from_string(font.c_str());
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);
  pango_layout_set_text(layout, text.c_str(), -1);
  return layout;
}

}  // namespace

double DrawText(cairo_t* cr, const std::string& text, const std::string& font, double x, double y,
                const Rgba& color) {
  PangoLayout* layout = MakeLayout(cr, text, font);
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  SetColor(cr, color);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
  // Logical width in whole pixels as Pango reports it; the height is read but unused.
  return width;
}

double TextWidth(cairo_t* cr, const std::string& text, const std::string& font) {
  PangoLayout* layout = MakeLayout(cr, text, font);
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  g_object_unref(layout);
  return width;
}

void TextPath(cairo_t* cr, const std::string& text, const std::string& font, double x, double y) {
  PangoLayout* layout = MakeLayout(cr, text, font);
  cairo_move_to(cr, x, y);
  // Appends the glyph outlines to the current path without drawing, for the caller to fill or
  // stroke.
  pango_cairo_layout_path(cr, layout);
  g_object_unref(layout);
}

bool SavePng(cairo_surface_t* surface, const std::string& file) {
  // Flushing first makes pending drawing reach the surface before it is encoded.
  cairo_surface_flush(surface);
  return cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace skinart
