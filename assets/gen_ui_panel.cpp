// The status panel along the bottom of the screen and the pieces drawn on it: heart,
// guard-strength bars, sun and moon, sound-off mark, turbo atom and bolt, search hint and
// the slices of the energy bar.
#include "gen_ui_draw.h"

namespace {

using uiart::Emit;
using uiart::Hex;
using uiart::kPi;
using uiart::Rgb;
using uiart::Set;
using uiart::Shade;
using uiart::StoredSize;
using uiart::Tint;

using uiart::Pic;

// A recessed well in the panel: darker floor, shadow along the top, light along the bottom.
void Well(cairo_t* cr, double x, double y, double w, double h, double r) {
  uiart::RoundRect(cr, x, y, w, h, r);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(g, 0.0, 0.035, 0.04, 0.06);
  cairo_pattern_add_color_stop_rgb(g, 0.25, 0.06, 0.07, 0.10);
  cairo_pattern_add_color_stop_rgb(g, 1.0, 0.08, 0.09, 0.13);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_source_rgb(cr, 0.03, 0.03, 0.05);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Lit lower lip.
  cairo_move_to(cr, x + r, y + h + 1.5);
  cairo_line_to(cr, x + w - r, y + h + 1.5);
  cairo_set_source_rgb(cr, 0.30, 0.34, 0.44);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void Rivet(cairo_t* cr, double x, double y) {
  cairo_arc(cr, x, y, 3, 0, 2 * kPi);
  uiart::FillRadialPreserve(cr, Hex(0x6a7286), x - 1, y - 1, 4, 0.4, 0.5);
  cairo_set_source_rgb(cr, 0.08, 0.09, 0.12);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// The panel, 1024 by 160, drawn opaque at y 608: calm dark fields where the game puts its
// numbers, icons and labels.
void Panel(gen::Pack& pack) {
  Pic p(590, 1024, 160);
  cairo_t* cr = p.cr();
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 160);
  cairo_pattern_add_color_stop_rgb(g, 0.0, 0.20, 0.23, 0.31);
  cairo_pattern_add_color_stop_rgb(g, 0.5, 0.15, 0.17, 0.23);
  cairo_pattern_add_color_stop_rgb(g, 1.0, 0.10, 0.11, 0.16);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  // Top edge: a bright bevel and a gold pinstripe.
  cairo_rectangle(cr, 0, 0, 1024, 2);
  cairo_set_source_rgb(cr, 0.42, 0.46, 0.58);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 2, 1024, 1);
  cairo_set_source_rgb(cr, 0.70, 0.56, 0.22);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 157, 1024, 3);
  cairo_set_source_rgb(cr, 0.06, 0.07, 0.10);
  cairo_fill(cr);
  // Wells for every zone (panel coordinates = screen y - 608).
  Well(cr, 22, 26, 132, 110, 10);     // shuriken counter, turbo atom, search hint, prompt
  Well(cr, 190, 72, 68, 64, 10);      // heart
  Well(cr, 258, 4, 382, 20, 5);       // key tally
  Well(cr, 252, 27, 400, 53, 8);      // floppy tally and the score change
  Well(cr, 288, 88, 340, 42, 6);      // energy bar
  Well(cr, 708, 24, 110, 44, 8);      // sun and moon
  Well(cr, 722, 74, 112, 50, 8);      // time and the turbo bolt
  Well(cr, 878, 24, 120, 46, 8);      // guard strength
  Well(cr, 878, 76, 120, 48, 8);      // points
  // The energy bar's trough, ruled every ten slices.
  cairo_rectangle(cr, 293, 92, 329, 33);
  cairo_set_source_rgb(cr, 0.10, 0.05, 0.06);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.16, 0.09, 0.10);
  cairo_set_line_width(cr, 1);
  for (int k = 1; k < 11; ++k) {
    double x = 294 + 30 * k + 0.5;
    cairo_move_to(cr, x, 93);
    cairo_line_to(cr, x, 124);
  }
  cairo_stroke(cr);
  // Key slots: faint sockets where the keys will hang.
  cairo_set_source_rgb(cr, 0.12, 0.13, 0.18);
  for (int k = 0; k < 10; ++k) {
    uiart::RoundRect(cr, 263 + 39 * k + 1, 6, 20, 16, 3);
    cairo_fill(cr);
  }
  // Engraved grooves in the plain stretches, and rivets.
  cairo_set_source_rgb(cr, 0.08, 0.09, 0.13);
  cairo_set_line_width(cr, 2);
  for (double x : {168.0, 174.0, 668.0, 674.0, 686.0, 692.0, 852.0, 858.0}) {
    cairo_move_to(cr, x, 30);
    cairo_line_to(cr, x, 132);
  }
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.26, 0.29, 0.38);
  cairo_set_line_width(cr, 1);
  for (double x : {169.5, 175.5, 669.5, 675.5, 687.5, 693.5, 853.5, 859.5}) {
    cairo_move_to(cr, x, 30);
    cairo_line_to(cr, x, 132);
  }
  cairo_stroke(cr);
  for (double x : {10.0, 171.0, 680.0, 856.0, 1012.0}) {
    Rivet(cr, x, 14);
    Rivet(cr, x, 146);
  }
  for (double x : {224.0, 470.0, 770.0, 938.0}) Rivet(cr, x, 146);
  Emit(pack, 590, p.canvas.PngKeyed());
}
QUORVEL_GEN_SECTION("panel", Panel);

void HeartPath(cairo_t* cr, double cx, double top, double w, double h) {
  double hw = w / 2;
  cairo_move_to(cr, cx, top + h * 0.28);
  cairo_curve_to(cr, cx - hw * 0.15, top - h * 0.04, cx - hw * 1.02, top - h * 0.02, cx - hw * 0.98, top + h * 0.34);
  cairo_curve_to(cr, cx - hw * 0.94, top + h * 0.62, cx - hw * 0.35, top + h * 0.80, cx, top + h);
  cairo_curve_to(cr, cx + hw * 0.35, top + h * 0.80, cx + hw * 0.94, top + h * 0.62, cx + hw * 0.98, top + h * 0.34);
  cairo_curve_to(cr, cx + hw * 1.02, top - h * 0.02, cx + hw * 0.15, top - h * 0.04, cx, top + h * 0.28);
  cairo_close_path(cr);
}

void Heart(gen::Pack& pack) {
  Pic p(705, 47, 42);
  cairo_t* cr = p.cr();
  const Rgb red = Hex(0xd42a34);
  HeartPath(cr, 23.5, 3, 42, 37);
  uiart::FillRadialPreserve(cr, red, 15, 12, 30, 0.35, 0.55);
  uiart::Outline(cr, red, 2.0, 0.38);
  uiart::Ellipse(cr, 14, 13, 5, 3.5);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_fill(cr);
  Emit(pack, 705, p.canvas.PngAlpha());
}
QUORVEL_GEN_SECTION("heart", Heart);

// Guard strength, 82 by 8 and without alpha: a quarter, half, three quarters, all, none.
void EnemyBars(gen::Pack& pack) {
  for (int level = 0; level < 5; ++level) {
    int n = 851 + level;
    uiart::Size s = StoredSize(n, 82, 8);
    int filled = level == 4 ? 0 : (s.w - 2) * (level + 1) / 4;
    std::vector<uint8_t> px(size_t(s.w) * s.h * 4, 255);
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) {
        uint8_t* q = &px[(size_t(y) * s.w + x) * 4];
        bool rim = y == 0 || y == s.h - 1 || x == 0 || x == s.w - 1;
        Rgb c;
        if (rim) {
          c = Hex(0x585a66);
        } else if (x - 1 < filled) {
          double t = double(y - 1) / std::max(1, s.h - 3);
          c = uiart::Mix(Hex(0xff8a6a), Hex(0xa01418), t);
          if ((x - 1) % 10 == 9) c = Shade(c, 0.7);
        } else {
          c = Hex(0x2a1a20);
        }
        q[0] = uint8_t(std::max(1.0, c.r * 255));
        q[1] = uint8_t(std::max(1.0, c.g * 255));
        q[2] = uint8_t(std::max(1.0, c.b * 255));
      }
    Emit(pack, n, gen::EncodePng(px.data(), s.w, s.h, false));
  }
}
QUORVEL_GEN_SECTION("enemy bars", EnemyBars);

void SunAndMoon(gen::Pack& pack) {
  {
    Pic p(864, 32, 32);
    cairo_t* cr = p.cr();
    const Rgb sun = Hex(0xf6c232);
    for (int i = 0; i < 12; ++i) {
      double a = i * kPi / 6;
      cairo_move_to(cr, 16 + std::cos(a - 0.16) * 10, 16 + std::sin(a - 0.16) * 10);
      cairo_line_to(cr, 16 + std::cos(a) * 15, 16 + std::sin(a) * 15);
      cairo_line_to(cr, 16 + std::cos(a + 0.16) * 10, 16 + std::sin(a + 0.16) * 10);
      cairo_close_path(cr);
    }
    Set(cr, Hex(0xf09a20));
    cairo_fill(cr);
    cairo_arc(cr, 16, 16, 9, 0, 2 * kPi);
    uiart::FillRadialPreserve(cr, sun, 13, 13, 12, 0.5, 0.7);
    uiart::Outline(cr, sun, 1.6, 0.55);
    Emit(pack, 864, p.canvas.PngAlpha());
  }
  Pic p(865, 24, 32);
  cairo_t* cr = p.cr();
  const Rgb moon = Hex(0xdcdcf0);
  // A crescent: the disc with a second disc cut out of it, the cut edge outlined too.
  cairo_arc(cr, 12, 16, 10.5, 0, 2 * kPi);
  uiart::FillRadialPreserve(cr, moon, 6, 12, 16, 0.5, 0.7);
  uiart::Outline(cr, moon, 1.6, 0.5);
  cairo_save(cr);
  cairo_arc(cr, 12, 16, 11.5, 0, 2 * kPi);
  cairo_clip(cr);
  cairo_arc(cr, 17.5, 12.5, 9.5, 0, 2 * kPi);
  Set(cr, Shade(moon, 0.5));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke_preserve(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr);
  cairo_restore(cr);
  Emit(pack, 865, p.canvas.PngAlpha());
}
QUORVEL_GEN_SECTION("sun and moon", SunAndMoon);

// Sound off: a speaker with a red cross.
void SoundOff(gen::Pack& pack) {
  Pic p(867, 52, 40);
  cairo_t* cr = p.cr();
  const Rgb grey = Hex(0xc8ccd4);
  cairo_move_to(cr, 4, 14);
  cairo_line_to(cr, 12, 14);
  cairo_line_to(cr, 24, 4);
  cairo_line_to(cr, 24, 36);
  cairo_line_to(cr, 12, 26);
  cairo_line_to(cr, 4, 26);
  cairo_close_path(cr);
  uiart::FillShadedPreserve(cr, grey, 0, 4, 0, 36, 0.4, 0.65);
  uiart::Outline(cr, grey, 2.0, 0.35);
  cairo_move_to(cr, 31, 11);
  cairo_line_to(cr, 47, 29);
  cairo_move_to(cr, 47, 11);
  cairo_line_to(cr, 31, 29);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  uiart::StrokeOutlined(cr, Hex(0x5a0c08), 7, Hex(0xe8402e), 4);
  Emit(pack, 867, p.canvas.PngAlpha());
}
QUORVEL_GEN_SECTION("sound off", SoundOff);

// Turbo: a turning atom, and a lightning bolt that blinks.
void Turbo(gen::Pack& pack) {
  {
    Pic p(898, 90, 90);
    cairo_t* cr = p.cr();
    const Rgb orbit = Hex(0x60c8f0);
    for (int i = 0; i < 3; ++i) {
      cairo_save(cr);
      cairo_translate(cr, 45, 45);
      cairo_rotate(cr, i * kPi / 3);
      cairo_scale(cr, 40, 14);
      cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
      cairo_restore(cr);
      uiart::StrokeOutlined(cr, Shade(orbit, 0.35), 6, orbit, 3);
      // One electron on each orbit, at different places so the turn shows.
      double a = 0.6 + i * 2.1;
      double ex = std::cos(a) * 40, ey = std::sin(a) * 14;
      double r = i * kPi / 3;
      double x = 45 + ex * std::cos(r) - ey * std::sin(r), y = 45 + ex * std::sin(r) + ey * std::cos(r);
      cairo_arc(cr, x, y, 5, 0, 2 * kPi);
      uiart::FillRadialPreserve(cr, Hex(0xf0f4ff), x - 1.5, y - 1.5, 6, 0.3, 0.7);
      uiart::Outline(cr, orbit, 1.5, 0.4);
    }
    cairo_arc(cr, 45, 45, 10, 0, 2 * kPi);
    uiart::FillRadialPreserve(cr, Hex(0xf05a3a), 42, 42, 13, 0.45, 0.6);
    uiart::Outline(cr, Hex(0xf05a3a), 2.0, 0.4);
    Emit(pack, 898, p.canvas.PngAlpha());
  }
  Pic p(899, 106, 112);
  cairo_t* cr = p.cr();
  const Rgb bolt = Hex(0xffd030);
  cairo_move_to(cr, 64, 4);
  cairo_line_to(cr, 20, 62);
  cairo_line_to(cr, 50, 62);
  cairo_line_to(cr, 34, 108);
  cairo_line_to(cr, 88, 42);
  cairo_line_to(cr, 58, 42);
  cairo_line_to(cr, 78, 4);
  cairo_close_path(cr);
  uiart::FillShadedPreserve(cr, bolt, 20, 4, 88, 108, 0.55, 0.7);
  uiart::Outline(cr, bolt, 4.0, 0.42);
  Emit(pack, 899, p.canvas.PngAlpha());
}
QUORVEL_GEN_SECTION("turbo", Turbo);

// "Press down to search": a magnifying glass over a downward arrow. Black-keyed.
void SearchHint(gen::Pack& pack) {
  Pic p(901, 90, 88);
  cairo_t* cr = p.cr();
  const Rgb arrow = Hex(0xf0c038), rim = Hex(0xb8bcc8);
  cairo_move_to(cr, 57, 40);
  cairo_line_to(cr, 71, 40);
  cairo_line_to(cr, 71, 60);
  cairo_line_to(cr, 82, 60);
  cairo_line_to(cr, 64, 84);
  cairo_line_to(cr, 46, 60);
  cairo_line_to(cr, 57, 60);
  cairo_close_path(cr);
  uiart::FillShadedPreserve(cr, arrow, 46, 40, 82, 84, 0.4, 0.65);
  uiart::Outline(cr, arrow, 2.5, 0.4);
  // Handle, then the lens.
  cairo_move_to(cr, 40, 44);
  cairo_line_to(cr, 16, 72);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  uiart::StrokeOutlined(cr, Hex(0x2a1a10), 13, Hex(0x8a5a30), 8);
  cairo_arc(cr, 46, 30, 22, 0, 2 * kPi);
  cairo_pattern_t* g = cairo_pattern_create_radial(40, 24, 2, 46, 30, 22);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.85, 0.95, 1.0);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.30, 0.50, 0.70);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  uiart::StrokeOutlined(cr, Shade(rim, 0.35), 9, rim, 5);
  cairo_arc(cr, 38, 22, 6, kPi, 1.5 * kPi);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  Emit(pack, 901, p.canvas.PngKeyed());
}
QUORVEL_GEN_SECTION("search hint", SearchHint);

// One slice of the energy bar, lit at the top: green, or blue while the shield holds.
void EnergySegments(gen::Pack& pack) {
  const Rgb tops[2] = {Hex(0xb8f870), Hex(0x9ae0ff)}, bottoms[2] = {Hex(0x1e7a24), Hex(0x1a4aa8)};
  for (int k = 0; k < 2; ++k) {
    int n = 974 + k;
    uiart::Size s = StoredSize(n, 3, 31);
    std::vector<uint8_t> px(size_t(s.w) * s.h * 4, 255);
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) {
        double t = double(y) / std::max(1, s.h - 1);
        Rgb c = t < 0.3 ? uiart::Mix(tops[k], Mix(tops[k], bottoms[k], 0.5), t / 0.3)
                        : uiart::Mix(Mix(tops[k], bottoms[k], 0.5), bottoms[k], (t - 0.3) / 0.7);
        if (x == s.w - 1) c = Shade(c, 0.72);  // a seam between slices
        uint8_t* q = &px[(size_t(y) * s.w + x) * 4];
        q[0] = uint8_t(std::max(1.0, c.r * 255));
        q[1] = uint8_t(std::max(1.0, c.g * 255));
        q[2] = uint8_t(std::max(1.0, c.b * 255));
      }
    Emit(pack, n, gen::EncodePng(px.data(), s.w, s.h, false));
  }
}
QUORVEL_GEN_SECTION("energy segments", EnergySegments);

}  // namespace
