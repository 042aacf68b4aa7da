// The fixed and moving pieces drawn over the room pictures: clouds, door lamps, hint
// arrows, the vase, the orbs and their key, the skull, the fan rotor, the robot arms, the
// two helicopters and the house seen from the air.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "gen.h"
#include "scene.h"

namespace {

using scene::Ellipse;
using scene::FillH;
using scene::FillOutline;
using scene::FillV;
using scene::Glow;
using scene::Hex;
using scene::kPi;
using scene::Mix;
using scene::Rgb;
using scene::RoundRect;
using scene::Shade;
using scene::Src;
using scene::Tint;

// Strokes the current path and uses it up, so a caller that wants a second line along the same
// shape must build the path again. The round joins and caps stay set on the context afterwards,
// and plain cairo_stroke calls later in the same drawing inherit them. The width is in model
// units, so Piece's scale applies to it too.
void Stroke(cairo_t* cr, Rgb c, double w) {
  Src(cr, c);
  cairo_set_line_width(cr, w);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// A canvas at the stored size, its drawing scaled from the size we model in.
struct Piece {
  // Must stay declared before canvas: members are initialised in declaration order, and the canvas
  // takes its size from s.
  scene::Size s;
  gen::Canvas canvas;
  Piece(int number, int w, int h) : Piece(number, w, h, w, h) {}
  Piece(int number, int storedW, int storedH, double modelW, double modelH)
      : s(scene::Stored(number, storedW, storedH)), canvas(s.w, s.h) {
    // Everything drawn later is in model units. For a piece stored at 60 by 50 and modelled at 61
    // by 61, x shrinks by about 0.98 and y by about 0.82, so shapes and line widths flatten
    // slightly.
    cairo_scale(canvas.cr(), s.w / modelW, s.h / modelH);
  }
  cairo_t* cr() { return canvas.cr(); }
};

// ---- clouds --------------------------------------------------------------------------------

void Cloud(gen::Pack& pack, int number, bool night, uint64_t seed) {
  Piece pc(number, 400, 200);
  cairo_t* cr = pc.cr();
  gen::Rng r(seed);
  struct Lobe {
    double x, y, rad;
  };
  std::vector<Lobe> lobes;
  int n = r.Between(5, 7);
  for (int i = 0; i < n; ++i) {
    // The middle of the lobe's own slot, so t never reaches 0 or 1. Five lobes give 0.1, 0.3, 0.5,
    // 0.7 and 0.9.
    double t = (i + 0.5) / n;
    // The sine makes the middle lobes the largest: before the jitter the radius is 72 at t = 0.5
    // and about 48.5 at t = 0.1.
    double rad = 38 + 34 * std::sin(t * kPi) + r.Uniform(-6, 8);
    // Larger lobes are centred higher, which domes the cloud: a radius of 72 puts the centre near
    // y 100 and the top near 28, before jitter. A braced list is evaluated left to right, so the x
    // jitter is drawn before the y jitter.
    lobes.push_back({50 + t * 300 + r.Uniform(-12, 12), 140 - rad * 0.55 + r.Uniform(-8, 8), rad});
  }
  auto path = [&] {
    cairo_new_path(cr);
    for (const Lobe& l : lobes) {
      // Without a new sub-path cairo would join the end of one circle to the start of the next
      // with a straight line. The circles all run the same way, so their overlaps fill as one
      // body.
      cairo_new_sub_path(cr);
      cairo_arc(cr, l.x, l.y, l.rad, 0, 2 * kPi);
    }
    RoundRect(cr, 40, 120, 320, 44, 22);
  };
  Rgb top = night ? Hex(0x8a8cb8) : Hex(0xffffff);
  Rgb low = night ? Hex(0x3a3c66) : Hex(0xb8c6d8);
  Rgb rim = night ? Hex(0x2a2c50) : Hex(0x98a8bc);
  path();
  Src(cr, rim, 0.9);
  cairo_set_line_width(cr, 4);
  // The rim goes down before the fill, along the whole path. The nearly opaque fill then hides the
  // lines where lobes cross and the inner half of the stroke, leaving about 2 units of rim outside
  // the cloud.
  cairo_stroke_preserve(cr);
  cairo_pattern_t* pat = cairo_pattern_create_linear(0, 30, 0, 166);
  cairo_pattern_add_color_stop_rgba(pat, 0, top.r, top.g, top.b, 0.97);
  cairo_pattern_add_color_stop_rgba(pat, 0.55, Mix(top, low, 0.3).r, Mix(top, low, 0.3).g, Mix(top, low, 0.3).b, 0.95);
  cairo_pattern_add_color_stop_rgba(pat, 1, low.r, low.g, low.b, 0.92);
  cairo_set_source(cr, pat);
  cairo_fill(cr);
  // The context keeps its own reference to the pattern it was given, so this drops only ours. Each
  // gradient built by hand here needs the same destroy, or it leaks.
  cairo_pattern_destroy(pat);
  // One soft highlight on the upper lobes
  for (size_t i = 1; i + 1 < lobes.size(); ++i)
    Glow(cr, lobes[i].x - lobes[i].rad * 0.3, lobes[i].y - lobes[i].rad * 0.35, lobes[i].rad * 0.6,
         night ? Hex(0xc8cae8) : Hex(0xffffff), 0.5);
  scene::Emit(pack, number, pc.canvas.PngAlpha());
}

// Day clouds take numbers 601 to 603 and night clouds 606 to 608, so each pair lies five apart.
void Clouds(gen::Pack& pack) {
  for (int i = 0; i < 3; ++i) {
    Cloud(pack, 601 + i, false, 601 + i);
    Cloud(pack, 606 + i, true, 601 + i);  // the same shapes by night
  }
}
QUORVEL_GEN_SECTION("clouds", Clouds);

// ---- small fixtures ------------------------------------------------------------------------

void Lamp(gen::Pack& pack, int number, Rgb lit) {
  Piece pc(number, 40, 20);
  cairo_t* cr = pc.cr();
  RoundRect(cr, 1, 1, 38, 18, 8);
  FillOutline(cr, Hex(0x3a3c40), 2, 0.5);
  // The lens is inset 4 units at the sides and 3 at top and bottom, which leaves the dark housing
  // showing as a frame.
  RoundRect(cr, 5, 4, 30, 12, 6);
  // The inner circle sits up and left of the outer one, so the bright spot is off centre and the
  // lens looks lit from the upper left.
  cairo_pattern_t* pat = cairo_pattern_create_radial(16, 8, 1, 20, 10, 18);
  Rgb hi = Tint(lit, 0.6);
  cairo_pattern_add_color_stop_rgb(pat, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(pat, 0.5, lit.r, lit.g, lit.b);
  cairo_pattern_add_color_stop_rgb(pat, 1, Shade(lit, 0.6).r, Shade(lit, 0.6).g, Shade(lit, 0.6).b);
  cairo_set_source(cr, pat);
  cairo_fill(cr);
  cairo_pattern_destroy(pat);
  Src(cr, Hex(0xffffff), 0.7);
  Ellipse(cr, 13, 7, 5, 1.6);
  cairo_fill(cr);
  scene::Emit(pack, number, pc.canvas.PngAlpha());
}

void Arrow(gen::Pack& pack, int number, bool up) {
  Piece pc(number, 21, 46);
  cairo_t* cr = pc.cr();
  // The path below is an arrow pointing up. For the other direction, y becomes 46 - y, so the tip
  // at 1.5 lands at 44.5. The translate must come before the scale; the other way round, the arrow
  // would fall above the canvas.
  if (!up) {
    cairo_translate(cr, 0, 46);
    cairo_scale(cr, 1, -1);
  }
  cairo_move_to(cr, 10.5, 1.5);
  cairo_line_to(cr, 19.5, 17);
  cairo_line_to(cr, 14, 17);
  cairo_line_to(cr, 14, 44.5);
  cairo_line_to(cr, 7, 44.5);
  cairo_line_to(cr, 7, 17);
  cairo_line_to(cr, 1.5, 17);
  cairo_close_path(cr);
  FillH(cr, 0, 21, Hex(0xffe27a), Hex(0xe0a020));
  // No path is built between the fill and this outline, so it relies on FillH leaving the path in
  // place. The same fill-then-Stroke pairing is used throughout.
  Stroke(cr, Hex(0x6a4a0a), 2);
  scene::Emit(pack, number, pc.canvas.PngAlpha());
}

void Vase(gen::Pack& pack) {
  Piece pc(894, 36, 64);
  cairo_t* cr = pc.cr();
  Rgb glaze = Hex(0x2e6a9e);
  // The outline is symmetrical about x = 18: each x on the left is 36 minus its partner on the
  // right, such as 2 and 34 or 9 and 27. Move both sides together.
  cairo_move_to(cr, 12, 2);
  cairo_line_to(cr, 24, 2);
  cairo_curve_to(cr, 23, 12, 34, 18, 34, 34);
  cairo_curve_to(cr, 34, 50, 27, 60, 24, 62);
  cairo_line_to(cr, 12, 62);
  cairo_curve_to(cr, 9, 60, 2, 50, 2, 34);
  cairo_curve_to(cr, 2, 18, 13, 12, 12, 2);
  cairo_close_path(cr);
  FillH(cr, 2, 34, Tint(glaze, 0.3), Shade(glaze, 0.55));
  Stroke(cr, Shade(glaze, 0.35), 2);
  Src(cr, Hex(0xe8dcc0));
  cairo_set_line_width(cr, 2.5);
  cairo_move_to(cr, 4, 32);
  cairo_curve_to(cr, 12, 37, 24, 37, 32, 32);
  cairo_stroke(cr);
  for (int i = 0; i < 3; ++i) {
    cairo_arc(cr, 10 + i * 8, 44, 2, 0, 2 * kPi);
    cairo_fill(cr);
  }
  // The mouth is painted after the body so that it covers the flat top edge and its outline.
  Ellipse(cr, 18, 3, 6, 2);
  FillOutline(cr, Hex(0x1a3a5a), 1.5);
  Src(cr, Hex(0xffffff), 0.35);
  Ellipse(cr, 10, 26, 2.5, 7);
  cairo_fill(cr);
  scene::Emit(pack, 894, pc.canvas.PngAlpha());
}

void OrbKey(gen::Pack& pack) {
  Piece pc(914, 94, 62);
  cairo_t* cr = pc.cr();
  Glow(cr, 47, 31, 40, Hex(0xffd870), 0.45);
  Rgb gold = Hex(0xe0b040);
  // Bow
  cairo_arc(cr, 26, 31, 13, 0, 2 * kPi);
  cairo_new_sub_path(cr);
  // The inner circle runs backwards, so under cairo's default winding rule it cancels the outer
  // one and leaves a transparent hole. Drawn with cairo_arc it would fill in solid.
  cairo_arc_negative(cr, 26, 31, 6, 2 * kPi, 0);
  FillH(cr, 13, 39, Tint(gold, 0.4), Shade(gold, 0.6));
  Stroke(cr, Shade(gold, 0.4), 2);
  // Shaft and bit
  cairo_move_to(cr, 38, 28);
  // The shaft starts at x = 38, just inside the ring's outer edge at 26 + 13 = 39, so the two
  // parts meet without a gap.
  cairo_line_to(cr, 80, 28);
  cairo_line_to(cr, 80, 44);
  cairo_line_to(cr, 73, 44);
  cairo_line_to(cr, 73, 35);
  cairo_line_to(cr, 67, 35);
  cairo_line_to(cr, 67, 41);
  cairo_line_to(cr, 61, 41);
  cairo_line_to(cr, 61, 35);
  cairo_line_to(cr, 38, 35);
  cairo_close_path(cr);
  FillV(cr, 28, 44, Tint(gold, 0.35), Shade(gold, 0.65));
  Stroke(cr, Shade(gold, 0.4), 2);
  scene::Emit(pack, 914, pc.canvas.PngAlpha());
}

// The pattern number only turns the markings: the swirls by 0.5 radians a step and the dark spot
// by 1.3. Orbs of different colours therefore do not look like one drawing recoloured.
void Orb(gen::Pack& pack, int number, Rgb c, int pattern) {
  Piece pc(number, 94, 62);
  cairo_t* cr = pc.cr();
  const double cx = 47, cy = 31, rad = 26;
  Glow(cr, cx, cy, 31, Tint(c, 0.3), 0.55);
  cairo_arc(cr, cx, cy, rad, 0, 2 * kPi);
  cairo_pattern_t* pat = cairo_pattern_create_radial(cx - 8, cy - 9, 2, cx, cy, rad);
  Rgb hi = Tint(c, 0.55), lo = Shade(c, 0.45);
  cairo_pattern_add_color_stop_rgb(pat, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(pat, 0.55, c.r, c.g, c.b);
  cairo_pattern_add_color_stop_rgb(pat, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, pat);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(pat);
  cairo_save(cr);
  // The swirls reach 30 units from the centre while the orb's radius is 26, so they are clipped to
  // the circle. The save and restore around this lift the clip again before the rim is drawn.
  cairo_clip_preserve(cr);
  // The clip kept the circle as the current path; without this reset it would be stroked along
  // with the swirls.
  cairo_new_path(cr);
  // Surface markings so the spin shows
  Src(cr, Tint(c, 0.45), 0.9);
  cairo_set_line_width(cr, 3);
  for (int i = 0; i < 3; ++i) {
    double a = i * 2 * kPi / 3 + pattern * 0.5;
    cairo_move_to(cr, cx, cy);
    // The control points move out through 14, 22 and 30 units while the angle advances by 0, 0.9
    // and 1.4 radians, which bends each arm into a spiral.
    cairo_curve_to(cr, cx + 14 * std::cos(a), cy + 14 * std::sin(a), cx + 22 * std::cos(a + 0.9),
                   cy + 22 * std::sin(a + 0.9), cx + 30 * std::cos(a + 1.4), cy + 30 * std::sin(a + 1.4));
  }
  cairo_stroke(cr);
  Src(cr, Shade(c, 0.55), 0.8);
  cairo_arc(cr, cx + 12 * std::cos(pattern * 1.3), cy + 12 * std::sin(pattern * 1.3), 4, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_restore(cr);
  // The circle is built again because the fills above used up the path. Stroking it outside the
  // clip keeps the full 2-unit width; inside, the outer half would be cut off.
  cairo_arc(cr, cx, cy, rad, 0, 2 * kPi);
  Stroke(cr, Shade(c, 0.35), 2);
  Src(cr, Hex(0xffffff), 0.75);
  Ellipse(cr, cx - 9, cy - 11, 6, 3.5);
  cairo_fill(cr);
  scene::Emit(pack, number, pc.canvas.PngAlpha());
}

// Modelled at its shown 61 by 61 and squeezed into the stored 60 by 50.
void Skull(gen::Pack& pack) {
  Piece pc(929, 60, 50, 61, 61);
  cairo_t* cr = pc.cr();
  Rgb bone = Hex(0xe8dcc0);
  // The outline mirrors about x = 30.5, each pair of x values adding up to 61, as with 50 and 11
  // or 46 and 15. The eyes, nose and teeth are centred on the same axis.
  cairo_move_to(cr, 30.5, 3);
  cairo_curve_to(cr, 50, 3, 58, 16, 57, 30);
  cairo_curve_to(cr, 56, 38, 50, 42, 46, 44);
  cairo_line_to(cr, 45, 55);
  cairo_curve_to(cr, 40, 59, 21, 59, 16, 55);
  cairo_line_to(cr, 15, 44);
  cairo_curve_to(cr, 11, 42, 5, 38, 4, 30);
  cairo_curve_to(cr, 3, 16, 11, 3, 30.5, 3);
  cairo_close_path(cr);
  cairo_pattern_t* pat = cairo_pattern_create_radial(24, 16, 2, 30, 30, 34);
  Rgb lo = Shade(bone, 0.7);
  cairo_pattern_add_color_stop_rgb(pat, 0, 1, 1, 0.96);
  cairo_pattern_add_color_stop_rgb(pat, 0.5, bone.r, bone.g, bone.b);
  cairo_pattern_add_color_stop_rgb(pat, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, pat);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(pat);
  Stroke(cr, Hex(0x5a4a32), 2);
  Rgb hole = Hex(0x2a2018);
  Ellipse(cr, 20, 30, 7.5, 8);
  // The sockets and nose are dark paint over the bone, not transparent holes. Setting the source
  // leaves the ellipse path untouched, so it may come after the path.
  Src(cr, hole);
  cairo_fill(cr);
  Ellipse(cr, 41, 30, 7.5, 8);
  cairo_fill(cr);
  cairo_move_to(cr, 30.5, 37);
  cairo_line_to(cr, 34, 44);
  cairo_line_to(cr, 27, 44);
  cairo_close_path(cr);
  cairo_fill(cr);
  Src(cr, Hex(0x5a4a32));
  cairo_set_line_width(cr, 1.5);
  for (int i = 0; i < 5; ++i) {
    // The five tooth lines stand at x = 21, 25.75, 30.5, 35.25 and 40, and share one stroke with
    // the bar across them.
    cairo_move_to(cr, 21 + i * 4.75, 49);
    cairo_line_to(cr, 21 + i * 4.75, 56);
  }
  cairo_move_to(cr, 18, 50);
  cairo_line_to(cr, 43, 50);
  cairo_stroke(cr);
  Src(cr, Hex(0xffffff), 0.5);
  Ellipse(cr, 22, 13, 7, 3);
  cairo_fill(cr);
  scene::Emit(pack, 929, pc.canvas.PngAlpha());
}

void Fan(gen::Pack& pack) {
  Piece pc(979, 75, 58);
  cairo_t* cr = pc.cr();
  const double cx = 37.5, cy = 29;
  Rgb steel = Hex(0xb8c0c8);
  for (int i = 0; i < 5; ++i) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, i * 2 * kPi / 5);
    cairo_move_to(cr, 0, -4);
    cairo_curve_to(cr, 10, -10, 24, -8, 26, -1);
    cairo_curve_to(cr, 24, 6, 12, 6, 0, 4);
    cairo_close_path(cr);
    // The path keeps the rotated position it was built in, but the fill below runs in unrotated
    // space. One gradient therefore spans the whole fan, and its light side stays put. Filling
    // before the restore would turn the shading with each blade.
    cairo_restore(cr);
    FillH(cr, cx - 26, cx + 26, Tint(steel, 0.3), Shade(steel, 0.7));
    Stroke(cr, Hex(0x3a4048), 1.5);
  }
  // The hub is drawn last to cover the blade roots, where later blades overlap earlier ones.
  cairo_arc(cr, cx, cy, 7, 0, 2 * kPi);
  FillOutline(cr, Hex(0x5a626a), 2, 0.5);
  Src(cr, Hex(0xd8e0e8));
  cairo_arc(cr, cx - 2, cy - 2, 2, 0, 2 * kPi);
  cairo_fill(cr);
  scene::Emit(pack, 979, pc.canvas.PngAlpha());
}

void SmallFixtures(gen::Pack& pack) {
  Lamp(pack, 887, Hex(0x50e070));
  Lamp(pack, 888, Hex(0xe84a3a));
  Arrow(pack, 911, false);
  Arrow(pack, 912, true);
  Vase(pack);
  OrbKey(pack);
  Orb(pack, 915, Hex(0xd84a3a), 0);
  Orb(pack, 916, Hex(0x4ab85a), 1);
  Orb(pack, 917, Hex(0x4a7ad8), 2);
  Orb(pack, 918, Hex(0xe0a83a), 3);
  Skull(pack);
  Fan(pack);
}
QUORVEL_GEN_SECTION("room fixtures", SmallFixtures);

// ---- helicopters ---------------------------------------------------------------------------

// Facing right, modelled at 670 by 205; frame 0 has the rotor still, 1 to 3 turning.
void DrawHelicopter(cairo_t* cr, int frame) {
  Rgb body = Hex(0x3e6e8e), stripe = Hex(0xe8dcb8), dark = Hex(0x1e2a36);
  // Skids
  for (int s = 0; s < 2; ++s) {
    double x0 = 300 + s * 200;
    cairo_move_to(cr, x0, 160);
    cairo_line_to(cr, x0 - 12, 190);
    Stroke(cr, Hex(0x2e3238), 6);
  }
  cairo_move_to(cr, 262, 192);
  cairo_line_to(cr, 590, 192);
  cairo_curve_to(cr, 605, 192, 612, 186, 616, 178);
  Stroke(cr, Hex(0x2e3238), 7);
  // Tail boom and fin
  cairo_move_to(cr, 290, 86);
  cairo_line_to(cr, 70, 92);
  cairo_line_to(cr, 60, 106);
  cairo_line_to(cr, 290, 124);
  cairo_close_path(cr);
  FillV(cr, 86, 124, Tint(body, 0.2), Shade(body, 0.7));
  Stroke(cr, Shade(body, 0.45), 2);
  cairo_move_to(cr, 78, 96);
  cairo_line_to(cr, 40, 34);
  cairo_line_to(cr, 62, 34);
  cairo_line_to(cr, 110, 96);
  cairo_close_path(cr);
  FillV(cr, 34, 96, Tint(body, 0.2), Shade(body, 0.75));
  Stroke(cr, Shade(body, 0.45), 2);
  cairo_move_to(cr, 70, 104);
  cairo_line_to(cr, 30, 126);
  cairo_line_to(cr, 48, 126);
  cairo_line_to(cr, 96, 106);
  cairo_close_path(cr);
  FillOutline(cr, Shade(body, 0.85));
  // Tail rotor
  double ta = frame * 0.8;
  if (frame == 0) {
    cairo_move_to(cr, 48 - 26 * std::cos(1.1), 62 - 26 * std::sin(1.1));
    cairo_line_to(cr, 48 + 26 * std::cos(1.1), 62 + 26 * std::sin(1.1));
    Stroke(cr, Hex(0x2e3238), 5);
  } else {
    // Turning is suggested by a translucent disc with thinner blades over it; the still frame has
    // one thicker blade and no disc.
    cairo_arc(cr, 48, 62, 27, 0, 2 * kPi);
    Src(cr, Hex(0x8a94a0), 0.35);
    cairo_fill(cr);
    for (int i = 0; i < 2; ++i) {
      double a = ta + i * kPi / 2;
      cairo_move_to(cr, 48 - 26 * std::cos(a), 62 - 26 * std::sin(a));
      cairo_line_to(cr, 48 + 26 * std::cos(a), 62 + 26 * std::sin(a));
    }
    Stroke(cr, Hex(0x2e3238), 3);
  }
  cairo_arc(cr, 48, 62, 5, 0, 2 * kPi);
  FillOutline(cr, Hex(0x6a727a));
  // Cabin
  cairo_move_to(cr, 270, 70);
  cairo_curve_to(cr, 300, 46, 420, 42, 500, 48);
  cairo_curve_to(cr, 580, 54, 630, 100, 636, 130);
  cairo_curve_to(cr, 640, 152, 610, 166, 570, 168);
  cairo_line_to(cr, 300, 168);
  cairo_curve_to(cr, 268, 166, 256, 140, 258, 110);
  cairo_curve_to(cr, 259, 92, 262, 78, 270, 70);
  cairo_close_path(cr);
  FillV(cr, 44, 168, Tint(body, 0.25), Shade(body, 0.7));
  Stroke(cr, Shade(body, 0.4), 2.5);
  // Stripe
  cairo_move_to(cr, 262, 132);
  cairo_line_to(cr, 632, 132);
  cairo_line_to(cr, 636, 144);
  cairo_line_to(cr, 260, 144);
  cairo_close_path(cr);
  Src(cr, stripe);
  cairo_fill(cr);
  // Canopy glass
  cairo_move_to(cr, 480, 56);
  cairo_curve_to(cr, 560, 60, 612, 96, 624, 124);
  cairo_line_to(cr, 490, 124);
  cairo_close_path(cr);
  FillV(cr, 56, 124, Hex(0xbfe4f4), Hex(0x5a8aa8));
  Stroke(cr, dark, 2);
  Src(cr, Hex(0xffffff), 0.5);
  cairo_move_to(cr, 505, 66);
  cairo_line_to(cr, 540, 70);
  cairo_line_to(cr, 510, 100);
  cairo_close_path(cr);
  cairo_fill(cr);
  // Side door with its window (the boarding place)
  RoundRect(cr, 300, 64, 64, 96, 6);
  Stroke(cr, Shade(body, 0.45), 2.5);
  RoundRect(cr, 308, 72, 48, 40, 5);
  FillV(cr, 72, 112, Hex(0xbfe4f4), Hex(0x5a8aa8));
  Stroke(cr, dark, 2);
  cairo_rectangle(cr, 350, 118, 10, 4);
  Src(cr, Hex(0xd0d4d8));
  cairo_fill(cr);
  RoundRect(cr, 390, 72, 70, 40, 5);
  FillV(cr, 72, 112, Hex(0xbfe4f4), Hex(0x5a8aa8));
  Stroke(cr, dark, 2);
  // Engine housing and mast
  RoundRect(cr, 330, 30, 130, 24, 10);
  FillV(cr, 30, 54, Tint(body, 0.3), Shade(body, 0.8));
  Stroke(cr, Shade(body, 0.45), 2);
  cairo_rectangle(cr, 389, 14, 12, 18);
  FillOutline(cr, Hex(0x5a626a));
  // Main rotor, seen edge-on
  const double hub = 395, ry = 14;
  if (frame == 0) {
    cairo_move_to(cr, hub - 300, ry + 4);
    // The still blade is drawn as one line, shorter on the nose side: it ends at x = 657, inside
    // the 670-wide picture.
    cairo_line_to(cr, hub + 262, ry + 2);
    Stroke(cr, Hex(0x2a2e34), 6);
  } else {
    Ellipse(cr, hub, ry, 300, 9);
    Src(cr, Hex(0x9aa4b0), 0.35);
    cairo_fill(cr);
    // One row per turning frame, giving each blade's apparent length and side as a signed fraction
    // of 290. Frame 2 puts the tips at about 467.5 and 119.5. Opposite signs keep the blades on
    // opposite sides of the hub.
    const double spans[3][2] = {{0.95, -0.55}, {0.25, -0.95}, {-0.6, 0.75}};
    const double* s = spans[frame - 1];
    for (int i = 0; i < 2; ++i) {
      cairo_move_to(cr, hub, ry);
      cairo_line_to(cr, hub + s[i] * 290, ry + (i == 0 ? 2 : 3));
    }
    Stroke(cr, Hex(0x2a2e34), 5);
  }
  cairo_arc(cr, hub, ry, 7, 0, 2 * kPi);
  FillOutline(cr, Hex(0x6a727a));
}

void Helicopters(gen::Pack& pack, bool left) {
  const int first = left ? 987 : 970;
  for (int f = 0; f < 4; ++f) {
    Piece pc(first + f, 670, 205);
    cairo_t* cr = pc.cr();
    if (left) {
      // Mirrors the finished drawing by turning x into 670 - x, which moves the nose from about
      // 636 to 34. The translate has to precede the flip, or everything would land left of the
      // canvas.
      cairo_translate(cr, 670, 0);
      cairo_scale(cr, -1, 1);
    }
    DrawHelicopter(cr, f);
    scene::Emit(pack, first + f, pc.canvas.PngAlpha());
  }
}
// These wrappers fix the direction, giving each one its own section and the pack-only signature
// that the other sections use.
void HelicoptersRight(gen::Pack& pack) { Helicopters(pack, false); }
void HelicoptersLeft(gen::Pack& pack) { Helicopters(pack, true); }
QUORVEL_GEN_SECTION("helicopter facing right", HelicoptersRight);
QUORVEL_GEN_SECTION("helicopter facing left", HelicoptersLeft);

// ---- robot arms ----------------------------------------------------------------------------

// One jointed arm from its base on the bench: shoulder and elbow angles in radians, measured
// from straight up, and the gripper's opening.
void Arm(cairo_t* cr, double bx, double shoulder, double elbow, double grip, bool mirror) {
  Rgb paint = Hex(0xe0a030), steel = Hex(0x7a828c);
  const double by = 212, l1 = 96, l2 = 78;
  // Mirroring flips only the sideways offsets, so one set of angles serves both arms.
  double s = mirror ? -1 : 1;
  // Angles count from straight up and y grows downwards, hence sine for x and minus cosine for y.
  // The shoulder pivot is at by - 20 = 192. With bx 60 and a shoulder of 0.5, the elbow lands near
  // (106, 108).
  double jx = bx + s * l1 * std::sin(shoulder), jy = by - 20 - l1 * std::cos(shoulder);
  // The elbow angle is relative to the upper arm, so the two add up. A shoulder of 0.5 and an
  // elbow of 2.1 give 2.6, past the horizontal, and the forearm points down to a wrist near (146,
  // 175).
  double a2 = shoulder + elbow;
  double hx = jx + s * l2 * std::sin(a2), hy = jy - l2 * std::cos(a2);
  // Base
  cairo_move_to(cr, bx - 30, 228);
  cairo_line_to(cr, bx - 20, by - 18);
  cairo_line_to(cr, bx + 20, by - 18);
  cairo_line_to(cr, bx + 30, 228);
  cairo_close_path(cr);
  FillV(cr, by - 18, 228, Tint(steel, 0.2), Shade(steel, 0.7));
  Stroke(cr, Shade(steel, 0.4), 2);
  // Draws one line three times: dark and 4 wider for an outline of 2 on each side, then the paint,
  // then a thin highlight. Each stroke consumes the path, so it is rebuilt every time. The
  // highlight gets its round ends from the preceding Stroke.
  auto limb = [&](double x0, double y0, double x1, double y1, double w) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    Stroke(cr, Shade(paint, 0.45), w + 4);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    Stroke(cr, paint, w);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    Src(cr, Tint(paint, 0.45));
    cairo_set_line_width(cr, w * 0.25);
    cairo_stroke(cr);
  };
  limb(bx, by - 20, jx, jy, 20);
  limb(jx, jy, hx, hy, 15);
  // The joints go over the limb ends. The loop tells shoulder from elbow by comparing addresses,
  // and the pointers need bx and jx to be non-const.
  for (double* j : {&bx, &jx}) {
    double y = j == &bx ? by - 20 : jy;
    cairo_arc(cr, *j, y, 11, 0, 2 * kPi);
    FillOutline(cr, steel);
    cairo_arc(cr, *j, y, 4, 0, 2 * kPi);
    Src(cr, Shade(steel, 0.5));
    cairo_fill(cr);
  }
  // Gripper: two fingers about the wrist, pointing along the forearm
  double dx = s * std::sin(a2), dy = -std::cos(a2);
  // The forearm direction turned by a quarter, used to set the fingers off to either side.
  double px = -dy, py = dx;
  for (int f = -1; f <= 1; f += 2) {
    // Each finger starts 4 + grip from the forearm's axis, so a grip of 2 puts them 12 apart and a
    // grip of 8 puts them 24 apart, before running 18 units forward.
    double ox = hx + px * f * (4 + grip), oy = hy + py * f * (4 + grip);
    cairo_move_to(cr, hx, hy);
    cairo_line_to(cr, ox, oy);
    cairo_line_to(cr, ox + dx * 18, oy + dy * 18);
    Stroke(cr, Shade(steel, 0.4), 6);
    cairo_move_to(cr, hx, hy);
    cairo_line_to(cr, ox, oy);
    cairo_line_to(cr, ox + dx * 18, oy + dy * 18);
    Stroke(cr, Tint(steel, 0.2), 3);
  }
  cairo_arc(cr, hx, hy, 7, 0, 2 * kPi);
  FillOutline(cr, steel);
}

// The piece the arms build on the bench, below the plasma socket (which stays uncovered:
// the socket sits at 181-230, 112-161 of this picture).
void Workpiece(cairo_t* cr, int stage) {
  const double x = 160, w = 92, base = 218;
  if (stage >= 1) {
    cairo_rectangle(cr, x, base - 24, w, 24);
    FillV(cr, base - 24, base, Hex(0x9aa4ae), Hex(0x5a626a));
    Stroke(cr, Hex(0x2e3238), 2);
  }
  if (stage >= 3) {
    cairo_rectangle(cr, x + 12, base - 46, w - 24, 22);
    FillV(cr, base - 46, base - 24, Hex(0x6a7a8a), Hex(0x3a4a5a));
    Stroke(cr, Hex(0x2e3238), 2);
  }
  if (stage >= 4) {
    for (int i = 0; i < 3; ++i) {
      Src(cr, stage >= 5 ? Hex(0x60f090) : Hex(0x4a5a50));
      cairo_arc(cr, x + 28 + i * 18, base - 35, 4, 0, 2 * kPi);
      cairo_fill(cr);
    }
  }
  if (stage >= 5) {
    Glow(cr, x + w / 2, base - 40, 40, Hex(0x7ae0ff), 0.5);
    cairo_rectangle(cr, x + w / 2 - 5, base - 54, 10, 8);
    FillOutline(cr, Hex(0x8ae8ff));
  }
}

void RobotArms(gen::Pack& pack) {
  // Frame 1 rests; the next five lean in and build the piece step by step.
  const double poses[6][3] = {{0.15, -0.3, 8}, {0.35, 1.1, 6}, {0.5, 2.1, 2},
                              {0.45, 2.3, 6}, {0.55, 1.95, 2}, {0.3, 1.0, 8}};
  for (int f = 0; f < 6; ++f) {
    const int number = 981 + f;
    Piece pc(number, 410, 230);
    cairo_t* cr = pc.cr();
    // Drawn before the arms so that they pass in front of it.
    Workpiece(cr, f);
    const double* q = poses[f];
    Arm(cr, 60, q[0], q[1], q[2], false);
    // The bases at 60 and 350 are equally far from the centre line at 205. On odd frames this
    // elbow bends 4 per cent less, for example 1.056 instead of 1.1, so the pair is not an exact
    // mirror image.
    Arm(cr, 350, q[0], q[1] * (f % 2 ? 0.96 : 1.0), q[2], true);
    // Keep the socket clear whatever the pose.
    cairo_save(cr);
    // CLEAR makes the covered pixels fully transparent rather than painting over them. It has to
    // follow the workpiece and both arms to remove whatever they left there, and the restore
    // brings back normal drawing.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // The centre is the middle of the socket's box, (181 + 230) / 2 and (112 + 161) / 2. The
    // radius of 30 exceeds the box's half-width of 24.5.
    cairo_arc(cr, 205.5, 136.5, 30, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_restore(cr);
    scene::Emit(pack, number, pc.canvas.PngAlpha());
  }
}
QUORVEL_GEN_SECTION("robot arms", RobotArms);

// ---- the house seen from the air --------------------------------------------------------------

// Only its shape counts (it is drawn in one colour). Modelled at its shown 701 by 228.
void HouseSilhouette(gen::Pack& pack) {
  Piece pc(4502, 480, 230, 701, 228);
  cairo_t* cr = pc.cr();
  Src(cr, Hex(0xffffff));
  // Ground
  cairo_move_to(cr, 0, 228);
  cairo_line_to(cr, 0, 206);
  cairo_curve_to(cr, 200, 196, 500, 196, 701, 206);
  cairo_line_to(cr, 701, 228);
  cairo_close_path(cr);
  cairo_fill(cr);
  // Trees round the house
  const double trees[][3] = {{40, 150, 0}, {100, 120, 1}, {165, 160, 0}, {560, 150, 0}, {625, 118, 1}, {680, 90, 0}};
  for (const auto& t : trees) {
    double x = t[0], h = t[1];
    cairo_rectangle(cr, x - 5, 205 - h * 0.4, 10, h * 0.4);
    cairo_fill(cr);
    if (t[2] == 1) {
      cairo_move_to(cr, x, 205 - h);
      cairo_line_to(cr, x + h * 0.28, 200 - h * 0.25);
      cairo_line_to(cr, x - h * 0.28, 200 - h * 0.25);
      cairo_close_path(cr);
    } else {
      for (int k = 0; k < 4; ++k) {
        cairo_new_sub_path(cr);
        // The circles step sideways by 0.14 of the height, and the odd ones sit lower. For a
        // height of 150 the offsets are -31.5, -10.5, 10.5 and 31.5, with a drop of 18 and a
        // radius of 39, so neighbours overlap into one crown.
        cairo_arc(cr, x + (k - 1.5) * h * 0.14, 200 - h * 0.62 + (k % 2) * h * 0.12, h * 0.26, 0, 2 * kPi);
      }
    }
    cairo_fill(cr);
  }
  // House: walls with window holes, roof, chimney
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_rectangle(cr, 230, 110, 260, 96);
  for (int i = 0; i < 4; ++i) cairo_rectangle(cr, 250 + i * 62, 132, 26, 28);
  cairo_rectangle(cr, 345, 160, 30, 46);
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // The roof reaches 4 units below the top of the walls and is filled separately; in the even-odd
  // path above, that overlap would have become a gap.
  cairo_move_to(cr, 212, 114);
  cairo_line_to(cr, 300, 52);
  cairo_line_to(cr, 420, 52);
  cairo_line_to(cr, 508, 114);
  cairo_close_path(cr);
  cairo_fill(cr);
  // The chimney's foot at y 86 lies well below the roof slope, which is at about 59 to 75 there,
  // so no gap shows between them.
  cairo_rectangle(cr, 430, 36, 22, 50);
  cairo_fill(cr);
  // A small barn at the side
  cairo_move_to(cr, 500, 206);
  cairo_line_to(cr, 500, 150);
  cairo_line_to(cr, 530, 128);
  cairo_line_to(cr, 560, 150);
  cairo_line_to(cr, 560, 206);
  cairo_close_path(cr);
  cairo_fill(cr);
  scene::Emit(pack, 4502, pc.canvas.PngAlpha());
}
QUORVEL_GEN_SECTION("house silhouette", HouseSilhouette);

}  // namespace
