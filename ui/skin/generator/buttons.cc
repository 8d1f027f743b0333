// Button faces: a rounded, glossy face whose palette changes per state so that
// normal, hover, pushed and disabled read differently at a glance; glyph
// buttons (close, minimise, settings, pause, start) for the window chrome.
#include <cmath>

#include "ui/skin/generator/paint_kit.h"
#include "ui/skin/generator/skin_images.h"

namespace skinart {
namespace {

// kStates lists each state once, so every set loop emits exactly four files per stem.
enum class State { kNormal, kHover, kPush, kDisable };
constexpr State kStates[] = {State::kNormal, State::kHover, State::kPush, State::kDisable};

// Gives the file-name ending appended to a stem, e.g. "btn" with kHover becomes "btn_Hover.png";
// the empty return after the switch is reached only for a value outside the enumerators.
const char* Suffix(State state) {
  switch (state) {
    case State::kNormal:
      return "_Normal.png";
    case State::kHover:
      return "_Hover.png";
    case State::kPush:
      return "_Push.png";
    case State::kDisable:
      return "_Disable.png";
  }
  return "";
}

// The three colours of a face: gradient start at the top edge, gradient end at the bottom edge,
// and the one-pixel outline.
struct Palette {
  Rgba top, bottom, border;
};

// Adjusts a base palette per state: hover brighter with a light rim, pushed
// darker with the gradient turned over, disabled flat grey.
Palette ForState(const Palette& base, State state) {
  // Disabled faces pass every colour through Grey before darkening, so the disabled image of every
  // set is colourless.
  switch (state) {
    case State::kNormal:
      return base;
    case State::kHover:
      return {Lighten(base.top, 0.14), Lighten(base.bottom, 0.12), Lighten(base.border, 0.5)};
    case State::kPush:
      // Top takes the darkened base bottom and bottom takes the darkened base top, which is what
      // turns the gradient over.
      return {Darken(base.bottom, 0.18), Darken(base.top, 0.08), Darken(base.border, 0.2)};
    case State::kDisable:
      return {Darken(Grey(base.top), 0.35), Darken(Grey(base.bottom), 0.4),
              Darken(Grey(base.border), 0.3)};
  }
  return base;
}

// Draws the face over a w by h surface from the origin: the body first, then either gloss and
// highlight or, when pushed, an inner shadow; disabled faces stop after the body.
void Face(cairo_t* cr, double w, double h, double radius, const Palette& p, State state) {
  // Body.
  RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, radius);
  // The half-pixel inset on the path puts the 1-wide stroke on pixel centres, so the outline is
  // crisp and stays inside w by h.
  cairo_pattern_t* body = LinearGradient(0, 0, 0, h, {{0, p.top}, {1, p.bottom}});
  cairo_set_source(cr, body);
  // fill_preserve keeps the path so the border stroke traces the same outline.
  cairo_fill_preserve(cr);
  // Safe to destroy once set as the source; the LinearGradient result belongs to this caller.
  cairo_pattern_destroy(body);
  SetColor(cr, p.border);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  if (state == State::kDisable) return;
  // Gloss on the upper half; pushed buttons lose it and get an inner shadow.
  if (state != State::kPush) {
    // Gloss covers the upper half inside the border, with a radius one smaller and clamped at
    // zero, e.g. for bigbtn a 113 by 17 shape with radius 4.
    RoundedRect(cr, 1.5, 1.5, w - 3, h / 2 - 1, std::max(0.0, radius - 1));
    cairo_pattern_t* gloss =
        LinearGradient(0, 1, 0, h / 2, {{0, Rgba{1, 1, 1, 0.38}}, {1, Rgba{1, 1, 1, 0.06}}});
    cairo_set_source(cr, gloss);
    cairo_fill(cr);
    cairo_pattern_destroy(gloss);
    // Top inner highlight line.
    cairo_move_to(cr, radius + 1, 1.5);
    // The highlight runs only between the corner arcs so it does not cross the rounded corners; it
    // reuses the line width of 1 set for the border.
    cairo_line_to(cr, w - radius - 1, 1.5);
    // Hover gets a brighter highlight than normal, one more difference between the two state
    // images.
    SetColor(cr, Rgba{1, 1, 1, state == State::kHover ? 0.75 : 0.5});
    cairo_stroke(cr);
  } else {
    // Pushed faces shade the whole inner rectangle, dark at the top and clear by 60 percent of the
    // height.
    RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, std::max(0.0, radius - 1));
    cairo_pattern_t* shade =
        LinearGradient(0, 1, 0, h * 0.6, {{0, Rgba{0, 0, 0, 0.35}}, {1, Rgba{0, 0, 0, 0}}});
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
  }
}

void AddSet(std::vector<SkinImage>& out, const std::string& stem, int w, int h, double radius,
            const Palette& base) {
  // Each lambda copies w, h, radius, base and state because painting runs later, after this loop
  // and these parameters are gone.
  for (State state : kStates) {
    out.push_back({stem + Suffix(state), w, h,
                   [=](cairo_t* cr) { Face(cr, w, h, radius, ForState(base, state), state); }});
  }
}

// Fixed tints for normal and disabled, the set's hot colour on hover, and that colour darkened by
// a quarter when pushed.
Rgba GlyphColor(State state, const Rgba& hot) {
  switch (state) {
    case State::kNormal:
      return Hex(0xB8C4CF);
    case State::kHover:
      return hot;
    case State::kPush:
      return Darken(hot, 0.25);
    case State::kDisable:
      return Hex(0x4E555D);
  }
  return Hex(0xB8C4CF);
}

void CloseGlyph(cairo_t* cr, int w, int h, const Rgba& color) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 1.7);
  SetColor(cr, color);
  cairo_move_to(cr, 1.5, 1.5);
  cairo_line_to(cr, w - 1.5, h - 1.5);
  cairo_move_to(cr, w - 1.5, 1.5);
  cairo_line_to(cr, 1.5, h - 1.5);
  cairo_stroke(cr);
}

void MinGlyph(cairo_t* cr, int w, int h, const Rgba& color) {
  SetColor(cr, color);
  // A bar 2.2 high whose bottom sits 2.8 above the lower edge; at 13 by 13 it spans y 8 to 10.2,
  // and RoundedRect clamps the radius to 1.
  RoundedRect(cr, 1.5, h - 5, w - 3, 2.2, 1);
  cairo_fill(cr);
}

void GearGlyph(cairo_t* cr, int w, int h, const Rgba& color) {
  double cx = w / 2.0, cy = h / 2.0;
  SetColor(cr, color);
  // Eight teeth at 45 degree steps, each built in a frame rotated about the centre.
  for (int i = 0; i < 8; ++i) {
    double a = i * M_PI / 4;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, a);
    cairo_rectangle(cr, -1.1, -6.4, 2.2, 3);
    // Restoring before the fill keeps the rectangle, because cairo stores the path in device
    // space; only the transform is undone.
    cairo_restore(cr);
    cairo_fill(cr);
  }
  // The hub of radius 4.4 overlaps the inner tooth ends at 3.4, and the inner arc of radius 1.8
  // drawn the opposite way makes a hole under cairo's default winding fill.
  cairo_arc(cr, cx, cy, 4.4, 0, 2 * M_PI);
  cairo_arc_negative(cr, cx, cy, 1.8, 2 * M_PI, 0);
  cairo_fill(cr);
}

using Glyph = void (*)(cairo_t*, int, int, const Rgba&);

// Glyph buttons draw no face: only the glyph, in its state colour, is painted.
void AddGlyphSet(std::vector<SkinImage>& out, const std::string& stem, int w, int h, Glyph glyph,
                 const Rgba& hot) {
  for (State state : kStates) {
    out.push_back({stem + Suffix(state), w, h,
                   [=](cairo_t* cr) { glyph(cr, w, h, GlyphColor(state, hot)); }});
  }
}

// The pause/start toggle of the download page: a dark capsule with a cyan glyph.
void ToggleFace(cairo_t* cr, int w, int h, State state, bool play) {
  // A palette of its own, run through the same state rules as the ordinary faces.
  Palette base{Hex(0x2A3A4E), Hex(0x18222F), Hex(0x4D6178)};
  Face(cr, w, h, 4, ForState(base, state), state);
  // The glyph tint is chosen here rather than by GlyphColor: brightest on hover, muted when
  // disabled.
  Rgba glyph = state == State::kDisable ? Hex(0x6A7076)
               : state == State::kHover ? Hex(0xE8FCFF)
               : state == State::kPush  ? Hex(0x7CCFE0)
                                        : Hex(0xA4F0FF);
  SetColor(cr, glyph);
  double cx = w / 2.0, cy = h / 2.0;
  // Play is a triangle 10.5 wide and 13 tall, set left of centre; pause is two 4 by 13 bars with a
  // 3 pixel gap around cx.
  if (play) {
    cairo_move_to(cr, cx - 4, cy - 6.5);
    cairo_line_to(cr, cx + 6.5, cy);
    cairo_line_to(cr, cx - 4, cy + 6.5);
    cairo_close_path(cr);
  } else {
    RoundedRect(cr, cx - 5.5, cy - 6.5, 4, 13, 1);
    RoundedRect(cr, cx + 1.5, cy - 6.5, 4, 13, 1);
  }
  // One fill covers the triangle or both bars, since they all sit in the current path.
  cairo_fill(cr);
}

void OptionBox(cairo_t* cr, bool checked) {
  // An 11 by 11 box at a half-pixel offset, so its 1-wide stroke spans the 12 by 12 image edge to
  // edge.
  RoundedRect(cr, 0.5, 0.5, 11, 11, 2);
  SetColor(cr, Hex(0x0E141A));
  cairo_fill_preserve(cr);
  SetColor(cr, checked ? Hex(0xD9AE5F) : Hex(0x706C65));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Unchecked boxes stop here, as just the frame.
  if (!checked) return;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 1.8);
  SetColor(cr, Hex(0xFFD27A));
  cairo_move_to(cr, 2.8, 6.2);
  cairo_line_to(cr, 5.0, 8.6);
  cairo_line_to(cr, 9.3, 3.4);
  cairo_stroke(cr);
}

}  // namespace

// Builds five face sets and three glyph sets of four states each, eight toggle images and two
// option boxes, 42 in all; their order is free because main sorts by name.
std::vector<SkinImage> ButtonImages() {
  std::vector<SkinImage> out;
  // Call to action: warm orange, for white text.
  AddSet(out, "bigbtn", 116, 36, 5, {Hex(0xF6A13A), Hex(0xC9501B), Hex(0x7E2E0E)});
  // Secondary: brushed steel, for dark text.
  AddSet(out, "btn", 100, 28, 4, {Hex(0xE6EBEF), Hex(0xAEB9C3), Hex(0x5E6A76)});
  // Confirm: gold, for dark text.
  AddSet(out, "btnok", 100, 28, 4, {Hex(0xFFDC7E), Hex(0xD99B2B), Hex(0x7D5A14)});
  // Spare sets of the kit.
  AddSet(out, "RedButton", 116, 40, 5, {Hex(0xE8514A), Hex(0x9E1F1B), Hex(0x5E0E0B)});
  AddSet(out, "smallbtn", 112, 36, 5, {Hex(0x3F8FD0), Hex(0x1D5587), Hex(0x0F2F4D)});

  AddGlyphSet(out, "btnclose", 11, 10, CloseGlyph, Hex(0xFF6A55));
  AddGlyphSet(out, "btnmin", 13, 13, MinGlyph, Hex(0xFFFFFF));
  AddGlyphSet(out, "set", 13, 13, GearGlyph, Hex(0xFFD27A));

  // Pause and start share each pass of the state loop, and their lambdas copy state for the later
  // paint.
  for (State state : kStates) {
    out.push_back({std::string("btnpause") + Suffix(state), 58, 28,
                   [=](cairo_t* cr) { ToggleFace(cr, 58, 28, state, false); }});
    out.push_back({std::string("btnstart") + Suffix(state), 58, 28,
                   [=](cairo_t* cr) { ToggleFace(cr, 58, 28, state, true); }});
  }
  // Option boxes have only a Normal image; checked and unchecked are separate files.
  out.push_back({"check_Normal.png", 12, 12, [](cairo_t* cr) { OptionBox(cr, true); }});
  out.push_back({"uncheck_Normal.png", 12, 12, [](cairo_t* cr) { OptionBox(cr, false); }});
  return out;
}

}  // namespace skinart
