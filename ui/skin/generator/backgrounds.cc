// Window backgrounds and panels. The main window is a night landscape under a
// moonlit sky with the game's crest reaching above the window body; dialogs
// are dark slate panels with gold accents that match it.
#include <cmath>

#include "ui/skin/generator/paint_kit.h"
#include "ui/skin/generator/skin_images.h"

namespace skinart {
namespace {

constexpr int kMainW = 875;
constexpr int kMainH = 565;
constexpr int kBodyTop = 47;    // rows above are transparent except the crest
constexpr int kStripTop = 476;  // the download controls' strip

const Rgba kGold = Hex(0xD9AE5F);
const Rgba kPanel = Hex(0x172029);
const Rgba kPanelLine = Hex(0x2A3544);

// A mountain ridge as a sum of sines, filled down to the bottom of the sky.
void Ridge(cairo_t* cr, double base, double bottom, const double (&amp)[3], const double (&freq)[3],
           const double (&phase)[3], const Rgba& top, const Rgba& low) {
  cairo_move_to(cr, 0, bottom);
  for (int x = 0; x <= kMainW; x += 3) {
    double y = base;
    for (int i = 0; i < 3; ++i) y -= amp[i] * std::sin(freq[i] * x + phase[i]);
    cairo_line_to(cr, x, y);
  }
  cairo_line_to(cr, kMainW, bottom);
  cairo_close_path(cr);
  cairo_pattern_t* fill = LinearGradient(0, base - 60, 0, bottom, {{0, top}, {1, low}});
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
}

void Sky(cairo_t* cr) {
  FillVertical(cr, 0, kBodyTop, kMainW, kStripTop - kBodyTop,
               {{0, Hex(0x060A18)},
                {0.30, Hex(0x111C44)},
                {0.58, Hex(0x2E2E62)},
                {0.78, Hex(0x7A4866)},
                {0.92, Hex(0xD98147)},
                {1.0, Hex(0xF2B25C)}});
  // Nebulae.
  Glow(cr, 640, 130, 280, Hex(0x5A3E9A, 0.30));
  Glow(cr, 110, 250, 220, Hex(0x2E6FA0, 0.22));
  Glow(cr, 470, 430, 260, Hex(0xF0A050, 0.25));
  // Stars.
  Dice dice(20261215);
  for (int i = 0; i < 220; ++i) {
    double x = dice.Next() * kMainW;
    double y = kBodyTop + dice.Next() * 300;
    double size = 0.4 + dice.Next() * 1.1;
    double alpha = 0.25 + dice.Next() * 0.7;
    if (i % 23 == 0) Glow(cr, x, y, 6 + size * 3, Hex(0xCFE6FF, 0.35));
    SetColor(cr, Hex(0xEAF2FF, alpha));
    cairo_arc(cr, x, y, size, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

void Moon(cairo_t* cr) {
  const double cx = 112, cy = 158, r = 34;
  Glow(cr, cx, cy, 170, Hex(0xFFE6B8, 0.35));
  cairo_pattern_t* disc = cairo_pattern_create_radial(cx - 10, cy - 10, 4, cx, cy, r);
  cairo_pattern_add_color_stop_rgb(disc, 0, 1.0, 0.98, 0.92);
  cairo_pattern_add_color_stop_rgb(disc, 1, 0.93, 0.82, 0.62);
  cairo_set_source(cr, disc);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(disc);
  const double craters[][3] = {{-10, -6, 6}, {9, 8, 8}, {12, -12, 4}, {-6, 14, 4}};
  for (const auto& c : craters) {
    SetColor(cr, Hex(0xC9A878, 0.35));
    cairo_arc(cr, cx + c[0], cy + c[1], c[2], 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

// A castle on the middle ridge with lit windows.
void Castle(cairo_t* cr) {
  cairo_save(cr);
  cairo_translate(cr, 128, 4);
  const Rgba stone = Hex(0x141833);
  struct Tower {
    double x, top, w;
  } towers[] = {{96, 262, 16}, {118, 240, 20}, {146, 278, 14}, {166, 254, 18}, {190, 286, 12}};
  SetColor(cr, stone);
  cairo_rectangle(cr, 90, 296, 118, 140);
  cairo_fill(cr);
  for (const auto& t : towers) {
    SetColor(cr, stone);
    cairo_rectangle(cr, t.x, t.top, t.w, 436 - t.top);
    cairo_fill(cr);
    cairo_move_to(cr, t.x - 3, t.top);
    cairo_line_to(cr, t.x + t.w / 2, t.top - t.w * 1.4);
    cairo_line_to(cr, t.x + t.w + 3, t.top);
    cairo_close_path(cr);
    cairo_fill(cr);
    Glow(cr, t.x + t.w / 2, t.top + 12, 9, Hex(0xFFC86A, 0.45));
    SetColor(cr, Hex(0xFFD48A));
    cairo_rectangle(cr, t.x + t.w / 2 - 1.5, t.top + 9, 3, 5);
    cairo_fill(cr);
  }
  // Banner on the keep.
  SetColor(cr, Hex(0x2A3050));
  cairo_rectangle(cr, 127.5, 204, 1.2, 36 - 4);
  cairo_fill(cr);
  SetColor(cr, Hex(0xC8453A));
  cairo_move_to(cr, 128.7, 206);
  cairo_line_to(cr, 142, 210);
  cairo_line_to(cr, 128.7, 215);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_restore(cr);
}

void Landscape(cairo_t* cr) {
  Ridge(cr, 360, kStripTop, {24, 12, 6}, {0.006, 0.017, 0.041}, {0.4, 1.7, 0.3}, Hex(0x3A3C74),
        Hex(0x5B4670));
  Castle(cr);
  Ridge(cr, 398, kStripTop, {20, 9, 4}, {0.009, 0.023, 0.057}, {2.1, 0.2, 1.1}, Hex(0x1F2448),
        Hex(0x2A2440));
  // Mist between the ridges.
  FillVertical(
      cr, 0, 372, kMainW, 50,
      {{0, Rgba{1, 0.9, 0.85, 0}}, {0.5, Rgba{1, 0.9, 0.85, 0.10}}, {1, Rgba{1, 1, 1, 0}}});
  Ridge(cr, 440, kStripTop, {16, 7, 3}, {0.012, 0.031, 0.073}, {0.9, 2.6, 0.5}, Hex(0x101430),
        Hex(0x0B0E20));
}

void Crest(cairo_t* cr) {
  const double cx = 50, top = 6, bottom = 96, half = 30;
  Glow(cr, cx, 52, 58, Hex(0x6FD0FF, 0.28));
  // Shield: a tall diamond with a gold rim.
  cairo_move_to(cr, cx, top);
  cairo_line_to(cr, cx + half, 40);
  cairo_line_to(cr, cx + half * 0.7, 74);
  cairo_line_to(cr, cx, bottom);
  cairo_line_to(cr, cx - half * 0.7, 74);
  cairo_line_to(cr, cx - half, 40);
  cairo_close_path(cr);
  cairo_pattern_t* rim = LinearGradient(
      0, top, 0, bottom, {{0, Hex(0xFFE9A8)}, {0.5, Hex(0xD4A24C)}, {1, Hex(0x8A5E1C)}});
  cairo_set_source(cr, rim);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(rim);
  SetColor(cr, Hex(0x4A3210));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // Inner field.
  cairo_move_to(cr, cx, top + 8);
  cairo_line_to(cr, cx + half - 7, 41);
  cairo_line_to(cr, cx + half * 0.7 - 5, 71);
  cairo_line_to(cr, cx, bottom - 9);
  cairo_line_to(cr, cx - half * 0.7 + 5, 71);
  cairo_line_to(cr, cx - half + 7, 41);
  cairo_close_path(cr);
  cairo_pattern_t* field =
      LinearGradient(0, top, 0, bottom, {{0, Hex(0x1B3E7A)}, {1, Hex(0x0A1430)}});
  cairo_set_source(cr, field);
  cairo_fill(cr);
  cairo_pattern_destroy(field);
  // Four-point star.
  const double sy = 48;
  Glow(cr, cx, sy, 22, Hex(0xAEE8FF, 0.7));
  SetColor(cr, Hex(0xF4FBFF));
  cairo_move_to(cr, cx, sy - 20);
  cairo_line_to(cr, cx + 4, sy - 4);
  cairo_line_to(cr, cx + 16, sy);
  cairo_line_to(cr, cx + 4, sy + 4);
  cairo_line_to(cr, cx, sy + 22);
  cairo_line_to(cr, cx - 4, sy + 4);
  cairo_line_to(cr, cx - 16, sy);
  cairo_line_to(cr, cx - 4, sy - 4);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void GoldText(cairo_t* cr, const std::string& text, const std::string& font, double x, double y,
              double height) {
  // Shadow, then a gold gradient face with a thin dark outline.
  cairo_save(cr);
  cairo_translate(cr, 0, 2);
  TextPath(cr, text, font, x, y);
  SetColor(cr, Rgba{0, 0, 0, 0.55});
  cairo_fill(cr);
  cairo_restore(cr);
  TextPath(cr, text, font, x, y);
  cairo_pattern_t* face =
      LinearGradient(0, y + height * 0.2, 0, y + height,
                     {{0, Hex(0xFFF1C4)}, {0.55, Hex(0xE8BC62)}, {1, Hex(0xA7711F)}});
  cairo_set_source(cr, face);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(face);
  SetColor(cr, Hex(0x3A2508, 0.8));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

void CaptionBar(cairo_t* cr) {
  FillVertical(cr, 0, kBodyTop, kMainW, 29, {{0, Rgba{0, 0, 0, 0.62}}, {1, Rgba{0, 0, 0, 0.25}}});
  cairo_move_to(cr, 0, kBodyTop + 29.5);
  cairo_line_to(cr, kMainW, kBodyTop + 29.5);
  cairo_pattern_t* line = LinearGradient(0, 0, kMainW, 0,
                                         {{0, Rgba{0.85, 0.68, 0.37, 0}},
                                          {0.3, Rgba{0.85, 0.68, 0.37, 0.5}},
                                          {1, Rgba{0.85, 0.68, 0.37, 0.15}}});
  cairo_set_source(cr, line);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void WebFrame(cairo_t* cr) {
  // Soft shadow, then a slate frame with gold corner ticks around 500 x 288.
  for (int i = 6; i >= 1; --i) {
    RoundedRect(cr, 356 - i, 173 - i, 500 + 2 * i, 288 + 2 * i, 3 + i);
    SetColor(cr, Rgba{0, 0, 0, 0.07});
    cairo_fill(cr);
  }
  SetColor(cr, Hex(0x0E141A));
  cairo_rectangle(cr, 356, 173, 500, 288);
  cairo_fill(cr);
  cairo_rectangle(cr, 355.5, 172.5, 501, 289);
  SetColor(cr, Hex(0x3C4B5E));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  SetColor(cr, kGold);
  cairo_set_line_width(cr, 2);
  const double corners[][4] = {
      {354, 171, 1, 1}, {858, 171, -1, 1}, {354, 463, 1, -1}, {858, 463, -1, -1}};
  for (const auto& c : corners) {
    cairo_move_to(cr, c[0], c[1] + 12 * c[3]);
    cairo_line_to(cr, c[0], c[1]);
    cairo_line_to(cr, c[0] + 12 * c[2], c[1]);
    cairo_stroke(cr);
  }
}

void Tagline(cairo_t* cr) {
  const std::string font = "Noto Serif CJK SC Bold 44px";
  Glow(cr, 150, 382, 150, Hex(0x000000, 0.35));
  GoldText(cr, "星辰再临", font, 40, 318, 64);
  DrawText(cr, "全新资料片  ·  群星之战现已开放", "Noto Sans CJK SC 14px", 44, 386,
           Hex(0xE9DCC0, 0.92));
  cairo_move_to(cr, 44, 414.5);
  cairo_line_to(cr, 300, 414.5);
  cairo_pattern_t* line = LinearGradient(
      44, 0, 300, 0, {{0, Rgba{0.85, 0.68, 0.37, 0.8}}, {1, Rgba{0.85, 0.68, 0.37, 0}}});
  cairo_set_source(cr, line);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void ToolStrip(cairo_t* cr) {
  FillVertical(cr, 0, kStripTop, kMainW, kMainH - kStripTop,
               {{0, Hex(0x18212D)}, {1, Hex(0x0A0E14)}});
  cairo_set_line_width(cr, 1);
  cairo_move_to(cr, 0, kStripTop + 0.5);
  cairo_line_to(cr, kMainW, kStripTop + 0.5);
  cairo_pattern_t* line = LinearGradient(0, 0, kMainW, 0,
                                         {{0, Rgba{0.85, 0.68, 0.37, 0.15}},
                                          {0.5, Rgba{0.85, 0.68, 0.37, 0.85}},
                                          {1, Rgba{0.85, 0.68, 0.37, 0.15}}});
  cairo_set_source(cr, line);
  cairo_stroke(cr);
  cairo_move_to(cr, 0, kStripTop + 1.5);
  cairo_line_to(cr, kMainW, kStripTop + 1.5);
  SetColor(cr, Rgba{0, 0, 0, 0.6});
  cairo_stroke(cr);
  const std::string small = "Noto Sans CJK SC 11px";
  const Rgba muted = Hex(0x6C7886);
  DrawText(cr, "抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。", small, 22, 490, muted);
  DrawText(cr, "适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。", small, 22, 508, muted);
  DrawText(cr, "KESTRANE GAMES  ·  客户端专属下载器", small, 22, 536, Hex(0x8896A4));
}

void MainBackground(cairo_t* cr) {
  cairo_save(cr);
  RoundedRect(cr, 0, kBodyTop, kMainW, kMainH - kBodyTop, 6);
  cairo_clip(cr);
  Sky(cr);
  Moon(cr);
  Landscape(cr);
  CaptionBar(cr);
  Tagline(cr);
  WebFrame(cr);
  ToolStrip(cr);
  cairo_restore(cr);
  // The crest and the title reach above the body.
  Crest(cr);
  GoldText(cr, "KESTRANE", "Noto Serif CJK SC Bold 26px", 90, 40, 36);
  DrawText(cr, "晨  星  之  境", "Noto Serif CJK SC 12px", 96, 80, Hex(0xE9DCC0, 0.85));
  // Frame of the whole body.
  RoundedRect(cr, 0.5, kBodyTop + 0.5, kMainW - 1, kMainH - kBodyTop - 1, 6);
  SetColor(cr, Rgba{0, 0, 0, 0.8});
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// Dialog body: slate gradient, title bar with a gold rule, and panels.
void DialogBody(cairo_t* cr, int w, int h, int titleHeight) {
  RoundedRect(cr, 0, 0, w, h, 6);
  cairo_pattern_t* body = LinearGradient(0, 0, 0, h, {{0, Hex(0x151D28)}, {1, Hex(0x0C1118)}});
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
  cairo_save(cr);
  RoundedRect(cr, 0, 0, w, h, 6);
  cairo_clip(cr);
  FillVertical(cr, 0, 0, w, titleHeight, {{0, Hex(0x25344A)}, {1, Hex(0x172230)}});
  Glow(cr, w / 2.0, 0, w * 0.45, Hex(0x6FA8D8, 0.18));
  cairo_restore(cr);
  cairo_move_to(cr, 0, titleHeight + 0.5);
  cairo_line_to(cr, w, titleHeight + 0.5);
  cairo_pattern_t* line = LinearGradient(0, 0, w, 0,
                                         {{0, Rgba{0.85, 0.68, 0.37, 0.1}},
                                          {0.5, Rgba{0.85, 0.68, 0.37, 0.8}},
                                          {1, Rgba{0.85, 0.68, 0.37, 0.1}}});
  cairo_set_source(cr, line);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 6);
  SetColor(cr, Hex(0x3A4658));
  cairo_stroke(cr);
}

void Panel(cairo_t* cr, double x, double y, double w, double h, bool accent, double accentY) {
  RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 4);
  cairo_pattern_t* fill = LinearGradient(0, y, 0, y + h, {{0, Hex(0x1A2430)}, {1, kPanel}});
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  SetColor(cr, kPanelLine);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  if (accent) {
    SetColor(cr, kGold);
    RoundedRect(cr, x + 10, accentY, 3, 16, 1);
    cairo_fill(cr);
  }
}

void FootBar(cairo_t* cr, int w, double top, double bottom) {
  cairo_save(cr);
  RoundedRect(cr, 1, 0, w - 2, bottom - 1, 5);
  cairo_clip(cr);
  FillVertical(cr, 1, top, w - 2, bottom - top, {{0, Hex(0x0F151D)}, {1, Hex(0x0A0E14)}});
  cairo_restore(cr);
  cairo_move_to(cr, 12, top + 0.5);
  cairo_line_to(cr, w - 12, top + 0.5);
  SetColor(cr, kPanelLine);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void SettingsBackground(cairo_t* cr) {
  DialogBody(cr, 592, 402, 39);
  Panel(cr, 12, 50, 568, 110, true, 62);    // speed section
  Panel(cr, 12, 166, 568, 168, true, 178);  // proxy section
  FootBar(cr, 592, 342, 402);
}

void ExitBackground(cairo_t* cr) {
  DialogBody(cr, 592, 231, 40);
  Panel(cr, 12, 47, 568, 127, true, 61);
  FootBar(cr, 592, 180, 231);
}

void ProgressTrack(cairo_t* cr) {
  RoundedRect(cr, 0.5, 0.5, 423, 25, 4);
  cairo_pattern_t* fill = LinearGradient(0, 0, 0, 26, {{0, Hex(0x05080C)}, {1, Hex(0x141C26)}});
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  SetColor(cr, Hex(0x2C3A4A));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void ProgressFill(cairo_t* cr) {
  RoundedRect(cr, 2, 2, 420, 22, 3);
  cairo_pattern_t* fill =
      LinearGradient(0, 0, 424, 0, {{0, Hex(0x1A5FA8)}, {0.6, Hex(0x2AAEE0)}, {1, Hex(0x58E6F6)}});
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  cairo_save(cr);
  cairo_clip(cr);
  // Diagonal stripes and a gloss on the upper half.
  SetColor(cr, Rgba{1, 1, 1, 0.08});
  for (int x = -30; x < 440; x += 14) {
    cairo_move_to(cr, x, 26);
    cairo_line_to(cr, x + 7, 26);
    cairo_line_to(cr, x + 19, 0);
    cairo_line_to(cr, x + 12, 0);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  FillVertical(cr, 0, 2, 424, 11, {{0, Rgba{1, 1, 1, 0.35}}, {1, Rgba{1, 1, 1, 0.04}}});
  cairo_move_to(cr, 0, 23.5);
  cairo_line_to(cr, 424, 23.5);
  SetColor(cr, Hex(0x9FF4FF, 0.45));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void InputBox(cairo_t* cr, int w, int h) {
  RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 2);
  SetColor(cr, Hex(0x0E141A));
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(0x706C65));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

}  // namespace

std::vector<SkinImage> BackgroundImages() {
  return {
      {"main_bg.png", kMainW, kMainH, MainBackground},
      {"settings_bg.png", 592, 402, SettingsBackground},
      {"exit_bg.png", 592, 231, ExitBackground},
      {"pgs_bg.png", 424, 26, ProgressTrack},
      {"pgs_fg.png", 424, 26, ProgressFill},
      {"box.png", 390, 28, [](cairo_t* cr) { InputBox(cr, 390, 28); }},
      {"input.png", 106, 26, [](cairo_t* cr) { InputBox(cr, 106, 26); }},
      {"frame_bg.png", 532, 92, [](cairo_t* cr) { Panel(cr, 0, 0, 532, 92, true, 12); }},
      // The program's icon: the crest on its own.
      {"icon.png", 100, 100, Crest},
  };
}

}  // namespace skinart
