// Small drawing helpers for the skin's generated art: colours, rounded shapes,
// gradients, glows and text. Everything is deterministic (no clock, no
// unseeded randomness), so the same build draws the same pixels.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace skinart {

struct Rgba {
  double r, g, b, a;
};
// 0xRRGGBB with an alpha of 0..1.
Rgba Hex(std::uint32_t rgb, double alpha = 1.0);
Rgba Mix(const Rgba& x, const Rgba& y, double t);
Rgba Lighten(const Rgba& c, double amount);  // towards white
Rgba Darken(const Rgba& c, double amount);   // towards black
Rgba Grey(const Rgba& c);                    // same lightness, no colour

void SetColor(cairo_t* cr, const Rgba& c);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);

struct Stop {
  double offset;
  Rgba color;
};
// A vertical (top to bottom) or horizontal gradient over a span.
cairo_pattern_t* LinearGradient(double x0, double y0, double x1, double y1,
                                const std::vector<Stop>& stops);
void FillVertical(cairo_t* cr, double x, double y, double w, double h,
                  const std::vector<Stop>& stops);
// A soft round glow fading from color at the centre to nothing at radius.
void Glow(cairo_t* cr, double cx, double cy, double radius, const Rgba& color);

// Deterministic pseudo-random numbers for stars and texture.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : state_(seed) {}
  double Next();  // 0..1
 private:
  std::uint32_t state_;
};

// Text with Pango: font like "Noto Serif CJK SC Bold 24px"; x, y is the
// top-left of the text's logical box. Returns the text's width.
double DrawText(cairo_t* cr, const std::string& text, const std::string& font, double x, double y,
                const Rgba& color);
double TextWidth(cairo_t* cr, const std::string& text, const std::string& font);
// The same text as a path, for gradient fills and outlines.
void TextPath(cairo_t* cr, const std::string& text, const std::string& font, double x, double y);

// Writes an ARGB surface as PNG; false on failure.
bool SavePng(cairo_surface_t* surface, const std::string& file);

}  // namespace skinart
