// The indoor rooms with mechanisms: the two orb walls, the machine room and the last room's
// ventilation fans. The moving parts are fixtures drawn over these pictures by the game.
#include <algorithm>

#include "scene.h"

namespace scene {

namespace {

// Strokes the current path and uses it up, because cairo_stroke clears the path. A shape that
// needs both a fill and an edge must be filled first with its path kept, as Machine does for the
// ducts.
void Stroke(cairo_t* cr, Rgb c, double w) {
  Src(cr, c);
  cairo_set_line_width(cr, w);
  cairo_stroke(cr);
}

// The wall of nine panels: eight orb places around the key's.
void OrbWall(Paint& p) {
  cairo_t* cr = p.cr;
  // Panel corners come from tables because the spacing is uneven: the columns are 103 and 102
  // apart, the rows 76 and 79. A panel is 94 by 62, so its shading and ring are centred 47, 31 in
  // from the corner.
  const double xs[3] = {366, 469, 571}, ys[3] = {200, 276, 355};
  Rgb stone = Hex(0x8a8478), brass = Hex(0xb08a44);
  RoundRect(cr, 340, 176, 352, 266, 14);
  FillVOutline(cr, 176, 442, p.C(Tint(stone, 0.15)), p.C(Shade(stone, 0.75)), 3);
  // Drops any path left from the slab, so that the brass stroke traces the inset trim alone.
  cairo_new_path(cr);
  RoundRect(cr, 350, 186, 332, 246, 10);
  Stroke(cr, p.C(brass), 3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      double x = xs[c], y = ys[r];
      RoundRect(cr, x - 3, y - 3, 100, 68, 6);
      FillOutline(cr, p.C(Shade(stone, 0.6)));
      cairo_rectangle(cr, x, y, 94, 62);
      cairo_pattern_t* pat = cairo_pattern_create_radial(x + 47, y + 31, 4, x + 47, y + 31, 50);
      Rgb a = p.C(Hex(0x3a3448)), b = p.C(Hex(0x16141e));
      cairo_pattern_add_color_stop_rgb(pat, 0, a.r, a.g, a.b);
      cairo_pattern_add_color_stop_rgb(pat, 1, b.r, b.g, b.b);
      cairo_set_source(cr, pat);
      cairo_fill(cr);
      // Gives up this function's reference to the pattern. The context took its own in
      // cairo_set_source, so without this call a pattern would leak for each of the nine panels.
      cairo_pattern_destroy(pat);
      cairo_arc(cr, x + 47, y + 31, 26, 0, 2 * kPi);
      Stroke(cr, p.C(Shade(brass, 0.7)), 2);
    }
  // A plinth under the wall, where the wall's key is found once every orb glows.
  cairo_rectangle(cr, 440, 470, 152, 92);
  FillVOutline(cr, 470, 562, p.C(Tint(stone, 0.1)), p.C(Shade(stone, 0.7)));
  cairo_new_path(cr);
  // The cap spans 458 to 472, overlapping the plinth's top at 470 by 2, and juts out 10 on either
  // side.
  cairo_rectangle(cr, 430, 458, 172, 14);
  FillOutline(cr, p.C(Tint(stone, 0.2)));
}

void FanHousing(Paint& p, double x, double y) {
  cairo_t* cr = p.cr;
  // (x, y) is the top left corner of a 75 by 58 fan area, which puts the centre 37.5, 29 in. The
  // housing adds a rim of 8 all round, making 91 by 74.
  double cx = x + 37.5, cy = y + 29;
  RoundRect(cr, x - 8, y - 8, 91, 74, 8);
  FillVOutline(cr, y - 8, y + 66, p.C(Hex(0x7a828a)), p.C(Hex(0x4e545c)));
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, 30, 0, 2 * kPi);
  FillOutline(cr, p.C(Hex(0x1c1e24)));
  Src(cr, p.C(Hex(0x34383e)));
  cairo_set_line_width(cr, 1.5);
  for (int i = 1; i <= 2; ++i) {
    cairo_arc(cr, cx, cy, 10.0 * i, 0, 2 * kPi);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 4; ++i) {  // screw heads
    Src(cr, p.C(Hex(0xa8b0b8)));
    // The remainder picks the column and the quotient the row: i = 3 gives x + 77, y + 60.
    cairo_arc(cr, x - 2 + (i % 2) * 79, y - 2 + (i / 2) * 62, 2.5, 0, 2 * kPi);
    cairo_fill(cr);
  }
}

void Terminal(Paint& p, bool running) {
  cairo_t* cr = p.cr;
  const double x = 812, foot = kIndoorWallFoot + 8;
  Rgb steel = Hex(0x6a7480);
  cairo_rectangle(cr, x, 420, 138, foot - 420);
  FillVOutline(cr, 420, foot, p.C(Tint(steel, 0.1)), p.C(Shade(steel, 0.75)));
  cairo_new_path(cr);
  cairo_move_to(cr, x - 6, 420);
  cairo_line_to(cr, x + 144, 420);
  cairo_line_to(cr, x + 134, 400);
  cairo_line_to(cr, x + 4, 400);
  cairo_close_path(cr);
  FillOutline(cr, p.C(Hex(0x8a929c)));
  for (int i = 0; i < 10; ++i) {  // keys
    cairo_rectangle(cr, x + 12 + (i % 5) * 24, 404 + (i / 5) * 8, 18, 5);
    Src(cr, p.C(Hex(0xd0d4d8)));
    cairo_fill(cr);
  }
  // Screen on its arm
  cairo_rectangle(cr, x + 60, 380, 18, 22);
  FillOutline(cr, p.C(Hex(0x4a5058)));
  RoundRect(cr, x - 4, 270, 146, 112, 8);
  FillOutline(cr, p.C(Hex(0x33373e)));
  double sx = x + 6, sy = 280, sw = 126, sh = 92;
  cairo_rectangle(cr, sx, sy, sw, sh);
  // The screen's colours are passed without p.C, unlike the cabinet's, so the display keeps these
  // exact values.
  if (running)
    FillV(cr, sy, sy + sh, Hex(0x1a5a3a), Hex(0x0e3a24));
  else
    FillV(cr, sy, sy + sh, Hex(0x4a1e1e), Hex(0x2a1010));
  cairo_new_path(cr);
  Glow(cr, sx + sw / 2, sy + sh / 2, 110, running ? Hex(0x60ff9a) : Hex(0xff6040), 0.16);
  Src(cr, running ? Hex(0xb8ffd0) : Hex(0xffb4a0));
  // The font must be set before the extents are taken, since cairo measures with the current font
  // and size.
  gen::SelectFont(cr, 14, true);
  const char* lines[2][3] = {{"connection", "off", ""}, {"machine on", "go to the", "helicopter"}};
  const char* const* l = lines[running ? 1 : 0];
  for (int i = 0; i < 3; ++i) {
    if (l[i][0] == '\0') continue;
    cairo_text_extents_t e;
    cairo_text_extents(cr, l[i], &e);
    // Subtracting x_bearing centres the visible ink rather than the pen position. With sx 818, a
    // width of 80 and a bearing of 1, the pen starts at 818 + 23 - 1 = 840.
    cairo_move_to(cr, sx + (sw - e.width) / 2 - e.x_bearing, sy + 28 + i * 24);
    cairo_show_text(cr, l[i]);
  }
  // Status lights on the cabinet
  for (int i = 0; i < 4; ++i) {
    Src(cr, running ? Hex(0x60f090) : (i == 0 ? Hex(0xff5040) : Hex(0x5a3030)));
    cairo_arc(cr, x + 24 + i * 30, 460, 5, 0, 2 * kPi);
    cairo_fill(cr);
  }
}

// The machine: a great housing behind the robot bench, its plasma socket at (446, 362).
void Machine(Paint& p, bool running) {
  cairo_t* cr = p.cr;
  const double foot = kIndoorWallFoot + 6;
  Rgb body = Hex(0x5a6a7a);
  // Ducts into the ceiling
  for (int i = 0; i < 3; ++i) {
    // The ducts reach down to 130 while the housing begins at 120, so the housing, painted next,
    // hides their lower ends.
    double dx = 300 + i * 150;
    cairo_rectangle(cr, dx, 0, 44, 130);
    FillH(cr, dx, dx + 44, p.C(Hex(0x9aa2aa)), p.C(Hex(0x5a626a)));
    Stroke(cr, p.C(Hex(0x3a4048)), 2);
  }
  RoundRect(cr, 245, 120, 450, foot - 120, 18);
  FillVOutline(cr, 120, foot, p.C(Tint(body, 0.12)), p.C(Shade(body, 0.7)), 3);
  cairo_new_path(cr);
  // Riveted seams
  Src(cr, p.C(Shade(body, 0.6)));
  cairo_set_line_width(cr, 2);
  for (double y = 170; y < foot; y += 70) {
    cairo_move_to(cr, 250, y);
    cairo_line_to(cr, 690, y);
  }
  cairo_stroke(cr);
  // Gauges across the top band
  for (int i = 0; i < 4; ++i) {
    double gx = 300 + i * 110, gy = 150;
    cairo_arc(cr, gx, gy, 18, 0, 2 * kPi);
    FillOutline(cr, p.C(Hex(0xe8e4d8)));
    Src(cr, p.C(Hex(0xc03020)));
    cairo_set_line_width(cr, 2.5);
    // Stopped, the four needles share one angle. Running, they are staggered by 0.2 radians, from
    // -0.3 for the first gauge to -0.9 for the last.
    double a = running ? -0.3 - i * 0.2 : 2.4;
    cairo_move_to(cr, gx, gy);
    cairo_line_to(cr, gx + 14 * std::cos(a + kPi), gy + 14 * std::sin(a + kPi));
    cairo_stroke(cr);
  }
  // Plasma socket
  double sx = 446 + 24.5, sy = 362 + 24.5;
  // The glow goes down before the plate and the core, which then cover its middle and leave a halo
  // around the rim.
  if (running) Glow(cr, sx, sy, 70, Hex(0x7ae0ff), 0.35);
  cairo_arc(cr, sx, sy, 34, 0, 2 * kPi);
  FillOutline(cr, p.C(Hex(0xa8b0b8)), 3);
  cairo_arc(cr, sx, sy, 26, 0, 2 * kPi);
  FillOutline(cr, running ? Hex(0x2a6a8a) : p.C(Hex(0x1a1c22)));
  // Cables from the socket down to the bench
  Src(cr, p.C(Hex(0x2a2c30)));
  cairo_set_line_width(cr, 6);
  // The cables start about 31 from the socket's centre, inside its radius of 34, and end at y
  // 481.5, where the bench top (470 to 484) is painted over their ends.
  cairo_move_to(cr, sx - 20, sy + 24);
  cairo_curve_to(cr, sx - 40, sy + 80, sx - 120, sy + 40, sx - 150, sy + 95);
  cairo_move_to(cr, sx + 20, sy + 24);
  cairo_curve_to(cr, sx + 40, sy + 80, sx + 120, sy + 40, sx + 150, sy + 95);
  cairo_stroke(cr);
  // Warning lamps on the corners
  for (int i = 0; i < 2; ++i) {
    double lx = i == 0 ? 262 : 678;
    if (running) Glow(cr, lx, 140, 40, Hex(0xff4030), 0.5);
    cairo_arc(cr, lx, 140, 9, 0, 2 * kPi);
    FillOutline(cr, running ? Hex(0xff5a40) : p.C(Hex(0x6a2a24)));
  }
  // The bench the arms stand on
  cairo_rectangle(cr, 250, 470, 440, 14);
  FillOutline(cr, p.C(Hex(0x8a7a5a)));
  for (int i = 0; i < 3; ++i) {
    // The legs stand at 262, 462 and 662, so the outer two are set in 12 from the ends of the
    // bench.
    cairo_rectangle(cr, 262 + i * 200, 484, 16, foot - 484);
    FillOutline(cr, p.C(Hex(0x5a5040)));
  }
}

// A service ladder up to a hatch, where the arrows point once the machine runs.
void Ladder(Paint& p, double x) {
  cairo_t* cr = p.cr;
  Rgb rail = Hex(0x8a6a3a);
  cairo_rectangle(cr, x - 10, 26, 102, 18);
  FillOutline(cr, p.C(Hex(0x2a2a30)));
  for (int s = 0; s < 2; ++s) {
    cairo_rectangle(cr, x + s * 72, 30, 10, kIndoorWallFoot - 30);
    FillH(cr, x + s * 72, x + s * 72 + 10, p.C(Tint(rail, 0.2)), p.C(Shade(rail, 0.7)));
    Stroke(cr, p.C(Shade(rail, 0.45)), 2);
  }
  for (double y = 60; y < kIndoorWallFoot - 10; y += 34) {
    // The rungs fill exactly the gap of 62 between the two rails, which are 10 wide and start 72
    // apart.
    cairo_rectangle(cr, x + 10, y, 62, 7);
    FillOutline(cr, p.C(rail), 1.5);
  }
}

}  // namespace

void PaintSpecialIndoor(Paint& p) {
  switch (p.plan->room) {
    case 22:
    case 59: OrbWall(p); break;
    case 162: {
      bool running = p.variant == 1;
      // Painted back to front. The left fan housing begins at x 91 and ends at 182, so it laps
      // over the ladder's left rail at 140, and the terminal comes last to cover the edge of the
      // right housing.
      Ladder(p, 140);
      Machine(p, running);
      FanHousing(p, 99, 432);
      FanHousing(p, 727, 408);
      Terminal(p, running);
      break;
    }
    case 164:
      FanHousing(p, 18, 130);
      FanHousing(p, 936, 130);
      break;
    default: break;
  }
}

}  // namespace scene
