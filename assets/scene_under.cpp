// Rooms below ground: the brick cellar, the caves and the stone vaults. Lit by bulbs,
// crystals and torches.
#include <algorithm>
#include <vector>

#include "scene.h"

namespace scene {

namespace {

// The stroke consumes the current path, so the next shape starts from nothing. The colour goes to
// Src as given, so callers that want it passed through p.C do that themselves.
void Stroke(cairo_t* cr, Rgb c, double w) {
  Src(cr, c);
  cairo_set_line_width(cr, w);
  cairo_stroke(cr);
}

// Shared ground line for every painter here. Furniture bases are set 6 to 8 units below it so that
// they overlap the floor instead of balancing on its edge.
constexpr double kFoot = kIndoorWallFoot;

// Fills the floor from kFoot to the bottom of the picture, then collects all slab joints into one
// path that the last line strokes once. Call it after the wall and before the furniture, because
// it paints over whatever lies below kFoot.
void StoneFloor(Paint& p, Rgb stone) {
  cairo_t* cr = p.cr;
  FillRectStops(cr, 0, kFoot, kW, kH - kFoot, {{0, p.C(Shade(stone, 0.6))}, {1, p.C(Tint(stone, 0.05))}});
  Src(cr, p.C(Shade(stone, 0.5)));
  cairo_set_line_width(cr, 1.5);
  const double rows[] = {kFoot, 574, 590, kH};
  // Only the two inner rows get a line, since rows[0] and rows[3] are the floor's own edges.
  for (int i = 1; i < 3; ++i) {
    cairo_move_to(cr, 0, rows[i]);
    cairo_line_to(cr, kW, rows[i]);
  }
  // Joints widen towards the viewer, 90, 110 and 130 apart, and the middle band starts at 45 so
  // that its joints don't line up with the bands around it.
  for (int i = 0; i < 3; ++i)
    for (double x = (i % 2) * 45; x < kW; x += 90 + i * 20) {
      cairo_move_to(cr, x, rows[i] + 1);
      cairo_line_to(cr, x - 4, rows[i + 1] - 1);
    }
  cairo_stroke(cr);
}

// Mortar lines of a brick or block wall between y0 and y1.
void Courses(Paint& p, double y0, double y1, double rowH, double brickW, Rgb mortar) {
  cairo_t* cr = p.cr;
  Src(cr, p.C(mortar));
  cairo_set_line_width(cr, 2);
  int row = 0;
  // Both rowH and brickW must be positive or these loops never end.
  for (double y = y0; y < y1; y += rowH, ++row) {
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, kW, y);
    // Odd courses shift by half a brick: with brickW 52 they start at 26, even ones at 0.
    for (double x = (row % 2) * brickW / 2; x < kW; x += brickW) {
      cairo_move_to(cr, x, y);
      // The last course may be cut short, so its joints stop at y1 rather than running into the
      // floor.
      cairo_line_to(cr, x, std::min(y + rowH, y1));
    }
  }
  cairo_stroke(cr);
}

// Here drop is the y where the cord ends and the fitting begins; the glass is centred 16 below it.
// The glow is painted first so that cord and bulb stay crisp on top, and the colours skip p.C.
void Bulb(Paint& p, double x, double drop) {
  cairo_t* cr = p.cr;
  Glow(cr, x, drop + 10, 220, Hex(0xffc070), 0.30);
  Src(cr, Hex(0x2a2420));
  cairo_set_line_width(cr, 2);
  cairo_move_to(cr, x, 0);
  cairo_line_to(cr, x, drop);
  cairo_stroke(cr);
  cairo_rectangle(cr, x - 5, drop, 10, 8);
  FillOutline(cr, Hex(0x4a443c));
  cairo_arc(cr, x, drop + 16, 8, 0, 2 * kPi);
  FillOutline(cr, Hex(0xffe8a0), 1.5, 0.7);
}

// Takes the left edge and width; the height follows as 1.3 times the width, with the base at kFoot
// + 8. For w = 80 the barrel is 104 tall and its top lies at kFoot - 96.
void Barrel(Paint& p, double x, double w) {
  cairo_t* cr = p.cr;
  double h = w * 1.3, top = kFoot + 8 - h;
  cairo_move_to(cr, x + w * 0.1, top);
  cairo_line_to(cr, x + w * 0.9, top);
  // The control points lie at 1.05 w but the curve itself only reaches about 1.01 w at mid-height,
  // which gives a slight belly.
  cairo_curve_to(cr, x + w * 1.05, top + h * 0.3, x + w * 1.05, top + h * 0.7, x + w * 0.9, top + h);
  cairo_line_to(cr, x + w * 0.1, top + h);
  cairo_curve_to(cr, x - w * 0.05, top + h * 0.7, x - w * 0.05, top + h * 0.3, x + w * 0.1, top);
  cairo_close_path(cr);
  // The stroke that follows outlines this same path, so it depends on FillH leaving the path in
  // place.
  FillH(cr, x, x + w, p.C(Hex(0xa0703e)), p.C(Hex(0x5a3a1e)));
  Stroke(cr, p.C(Hex(0x3a2410)), 2);
  Src(cr, p.C(Hex(0x4a4a4e)));
  for (int i = 0; i < 2; ++i) cairo_rectangle(cr, x + w * 0.02, top + h * (0.22 + i * 0.5), w * 0.96, 6);
  cairo_fill(cr);
}

// Draws a square of side w standing on bottom, so a second crate can be stacked by passing the
// first one's bottom minus its w. The inner frame is inset by 6 on each side, so w must be well
// above 12.
void Crate(Paint& p, double x, double w, double bottom) {
  cairo_t* cr = p.cr;
  cairo_rectangle(cr, x, bottom - w, w, w);
  FillVOutline(cr, bottom - w, bottom, p.C(Hex(0xb08a54)), p.C(Hex(0x7a5a34)));
  // Drops the outer square, which would otherwise be stroked again together with the inset frame.
  cairo_new_path(cr);
  cairo_rectangle(cr, x + 6, bottom - w + 6, w - 12, w - 12);
  Stroke(cr, p.C(Hex(0x6a4a2a)), 2);
  cairo_move_to(cr, x + 6, bottom - w + 6);
  cairo_line_to(cr, x + w - 6, bottom - 6);
  Stroke(cr, p.C(Hex(0x6a4a2a)), 4);
}

void PlankDoor(Paint& p, const Opening& o, Rgb frame) {
  cairo_t* cr = p.cr;
  // The door is centred 40 left of the opening's x, an offset shared by the other doorway painters
  // and by the callers of TunnelMouth. Change it in all of them or the entrances shift against
  // each other.
  double cx = o.x - 40.0, top = o.y - 130.0;
  cairo_move_to(cr, cx - 72, kFoot);
  cairo_line_to(cr, cx - 72, top + 40);
  cairo_curve_to(cr, cx - 72, top - 30, cx + 72, top - 30, cx + 72, top + 40);
  cairo_line_to(cr, cx + 72, kFoot);
  cairo_close_path(cr);
  FillOutline(cr, p.C(frame), 3);
  // The leaf is 112 wide inside a 144 wide surround, leaving 16 of frame on each side. Both shapes
  // end at kFoot, so no frame shows below the door.
  cairo_move_to(cr, cx - 56, kFoot);
  cairo_line_to(cr, cx - 56, top + 44);
  cairo_curve_to(cr, cx - 56, top - 10, cx + 56, top - 10, cx + 56, top + 44);
  cairo_line_to(cr, cx + 56, kFoot);
  cairo_close_path(cr);
  FillH(cr, cx - 56, cx + 56, p.C(Hex(0x8a6038)), p.C(Hex(0x5a3c20)));
  Stroke(cr, p.C(Hex(0x3a2410)), 2);
  Src(cr, p.C(Hex(0x4a3018)));
  cairo_set_line_width(cr, 2);
  // Plank seams are 22 apart, counted from the leaf's left edge at cx - 56.
  for (double x = cx - 34; x < cx + 56; x += 22) {
    cairo_move_to(cr, x, top + 10);
    cairo_line_to(cr, x, kFoot);
  }
  cairo_stroke(cr);
  Src(cr, p.C(Hex(0x3e3e44)));
  cairo_rectangle(cr, cx - 56, top + 50, 112, 10);
  cairo_rectangle(cr, cx - 56, kFoot - 60, 112, 10);
  cairo_fill(cr);
  cairo_arc(cr, cx + 36, top + 130, 7, 0, 2 * kPi);
  FillOutline(cr, p.C(Hex(0x7a7a80)), 1.5);
}

// Stairs climbing away behind an arch: the way to another floor.
void Stairway(Paint& p, const Opening& o, Rgb frame, bool down) {
  cairo_t* cr = p.cr;
  double cx = o.x - 40.0, top = o.y - 140.0;
  cairo_move_to(cr, cx - 76, kFoot);
  cairo_line_to(cr, cx - 76, top + 40);
  cairo_curve_to(cr, cx - 76, top - 36, cx + 76, top - 36, cx + 76, top + 40);
  cairo_line_to(cr, cx + 76, kFoot);
  cairo_close_path(cr);
  FillOutline(cr, p.C(frame), 3);
  cairo_move_to(cr, cx - 60, kFoot);
  cairo_line_to(cr, cx - 60, top + 44);
  cairo_curve_to(cr, cx - 60, top - 16, cx + 60, top - 16, cx + 60, top + 44);
  cairo_line_to(cr, cx + 60, kFoot);
  cairo_close_path(cr);
  cairo_save(cr);
  // Clipping to the arch cuts off steps that would spill over its curve. The path is preserved
  // because the dark fill on the next line still needs it.
  cairo_clip_preserve(cr);
  FillV(cr, top, kFoot, Hex(0x141010), Hex(0x2a2420));
  cairo_new_path(cr);
  for (int i = 0; i < 8; ++i) {
    // Going down, steps are 10 high and narrow by 12 each, from 120 to 36 wide, so they seem to
    // recede. Going up, they are full-width risers of 22 stacked to kFoot - 176.
    double sy = down ? kFoot - 12 - i * 10 : kFoot - 22 * (i + 1);
    double sw = down ? 120 - i * 12 : 120;
    // The weight runs from 0 to 0.875, so even the last step stays distinct from the second
    // colour.
    Rgb c = Mix(Hex(0x7a6a5a), Hex(0x2a2420), i / 8.0);
    cairo_rectangle(cr, cx - sw / 2, sy, sw, down ? 10 : 22);
    FillOutline(cr, p.C(c), 1.5, 0.6);
  }
  cairo_restore(cr);
  // Restoring removes the clip but not a path, since cairo keeps the path outside the saved state.
  cairo_new_path(cr);
}

// Unlike the door painters this takes the centre itself, so callers subtract the 40 first. The
// base dips 6 below kFoot to overlap the ground.
void TunnelMouth(Paint& p, double cx, double top, double w) {
  cairo_t* cr = p.cr;
  cairo_move_to(cr, cx - w / 2, kFoot + 6);
  cairo_curve_to(cr, cx - w / 2 - 10, top + 60, cx - w * 0.3, top, cx, top);
  cairo_curve_to(cr, cx + w * 0.3, top, cx + w / 2 + 10, top + 60, cx + w / 2, kFoot + 6);
  cairo_close_path(cr);
  // Darkest around a point 40 above the ground line and lighter out to radius w, which makes the
  // hole look deep.
  cairo_pattern_t* pat = cairo_pattern_create_radial(cx, kFoot - 40, 10, cx, kFoot - 40, w);
  cairo_pattern_add_color_stop_rgb(pat, 0, 0.02, 0.02, 0.03);
  cairo_pattern_add_color_stop_rgb(pat, 0.7, 0.07, 0.06, 0.06);
  cairo_pattern_add_color_stop_rgb(pat, 1, 0.18, 0.15, 0.13);
  cairo_set_source(cr, pat);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern, so this releases only the one from
  // creation; without it each tunnel would leak a pattern.
  cairo_pattern_destroy(pat);
  Stroke(cr, Hex(0x2a2420), 3);
}

void IronDoor(Paint& p, const Opening& o, Rgb frame) {
  cairo_t* cr = p.cr;
  double cx = o.x - 40.0, top = o.y - 140.0;
  // The extra 14 in the height makes up for the raised top edge, so the frame still ends exactly
  // at kFoot.
  cairo_rectangle(cr, cx - 74, top - 14, 148, kFoot - top + 14);
  FillOutline(cr, p.C(frame), 3);
  cairo_rectangle(cr, cx - 60, top, 120, kFoot - top);
  FillH(cr, cx - 60, cx + 60, p.C(Hex(0x8a8e94)), p.C(Hex(0x4a4e54)));
  Stroke(cr, p.C(Hex(0x2a2e34)), 2);
  Src(cr, p.C(Hex(0x3a3e44)));
  for (int i = 0; i < 4; ++i) cairo_rectangle(cr, cx - 60, top + 20 + i * 58, 120, 8);
  cairo_fill(cr);
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 5; ++k) {
      Src(cr, p.C(Hex(0xb0b4ba)));
      // Rivets sit at the middle of the 8 high bands: the first band starts at top + 20, its
      // rivets at top + 24.
      cairo_arc(cr, cx - 48 + k * 24, top + 24 + i * 58, 2.5, 0, 2 * kPi);
      cairo_fill(cr);
    }
  // A wheel to open it
  cairo_arc(cr, cx, top + 130, 22, 0, 2 * kPi);
  Stroke(cr, p.C(Hex(0xc09a40)), 5);
  // Three full diameters at 0, 60 and 120 degrees make six spokes.
  for (int i = 0; i < 3; ++i) {
    double a = i * kPi / 3;
    cairo_move_to(cr, cx + 22 * std::cos(a), top + 130 + 22 * std::sin(a));
    cairo_line_to(cr, cx - 22 * std::cos(a), top + 130 - 22 * std::sin(a));
  }
  Stroke(cr, p.C(Hex(0xc09a40)), 3);
}

// The point (x, y) is where flame meets handle: the flame rises 34 above it and the handle hangs
// 40 below. Vault's space check relies on these sizes.
void Torch(Paint& p, double x, double y) {
  cairo_t* cr = p.cr;
  Glow(cr, x, y - 10, 160, Hex(0xffa040), 0.35);
  cairo_move_to(cr, x - 8, y);
  cairo_line_to(cr, x + 8, y);
  cairo_line_to(cr, x + 4, y + 40);
  cairo_line_to(cr, x - 4, y + 40);
  cairo_close_path(cr);
  FillOutline(cr, p.C(Hex(0x5a3a22)));
  cairo_rectangle(cr, x - 12, y + 22, 24, 6);
  FillOutline(cr, p.C(Hex(0x4a4a50)));
  cairo_move_to(cr, x, y - 34);
  cairo_curve_to(cr, x + 14, y - 14, x + 12, y, x, y);
  cairo_curve_to(cr, x - 12, y, x - 14, y - 14, x, y - 34);
  FillV(cr, y - 34, y, Hex(0xffe070), Hex(0xff8020));
  cairo_new_path(cr);
}

// Covers each hidden spot in the plan with a crate for style 0, or a heap of stones for any other
// value. The area painters call it last so that the cover lies over everything else.
void HiddenUnder(Paint& p, int style) {
  for (const Hidden& h : p.plan->hidden) {
    // The object's centre depends on the kind of spot: 18 right of h.x for a stash, 45 left of it
    // otherwise.
    double cx = h.stash ? h.x + 18 : h.x - 45;
    if (style == 0) {
      Crate(p, cx - 40, 80, kFoot + 8);
    } else {  // a heap of stones by the wall
      cairo_t* cr = p.cr;
      for (int i = 0; i < 5; ++i) {
        // Stones 0 to 2 form the bottom row; 3 and 4 lie 30 higher, over the first two, and are
        // drawn later so they overlap them.
        double bx = cx - 40 + (i % 3) * 40, by = kFoot + 8 - (i / 3) * 30;
        cairo_move_to(cr, bx - 24, by);
        cairo_curve_to(cr, bx - 24, by - 30, bx + 24, by - 34, bx + 24, by);
        cairo_close_path(cr);
        FillV(cr, by - 34, by, p.C(Hex(0x8a8478)), p.C(Hex(0x4a4640)));
        Stroke(cr, p.C(Hex(0x2e2a26)), 2);
      }
    }
  }
}

// ---- areas -------------------------------------------------------------------------------

void Cellar(Paint& p) {
  // Every draw advances the shared generator, so adding, removing or reordering one changes all
  // the random details after it.
  gen::Rng& r = *p.rng;
  cairo_t* cr = p.cr;
  Rgb brick = Hex(0x8a5a44);
  FillRectStops(cr, 0, 0, kW, kFoot, {{0, p.C(Shade(brick, 0.45))}, {0.4, p.C(brick)}, {1, p.C(Shade(brick, 0.8))}});
  Courses(p, 20, kFoot, 22, 52, Shade(brick, 0.62));
  // Vaulted bays
  for (double x = 0; x < kW + 200; x += 256) {
    // Each bay fills the area between the ceiling and its arch. Bays are 256 wide and spaced 256
    // apart, so they touch, and the pillar at x + 118 to x + 138 covers the seam.
    cairo_move_to(cr, x - 128, 110);
    cairo_curve_to(cr, x - 100, 20, x + 100, 20, x + 128, 110);
    cairo_line_to(cr, x + 128, 0);
    cairo_line_to(cr, x - 128, 0);
    cairo_close_path(cr);
    FillV(cr, 0, 110, p.C(Hex(0x3a2a22)), p.C(Hex(0x5a3e30)));
    Stroke(cr, p.C(Hex(0x2a1c16)), 3);
    cairo_rectangle(cr, x + 118, 100, 20, kFoot - 100);
    FillH(cr, x + 118, x + 138, p.C(Hex(0x9a7a64)), p.C(Hex(0x5a4234)));
    Stroke(cr, p.C(Hex(0x3a2a20)), 2);
  }
  // Pipes and bulbs
  cairo_rectangle(cr, 0, 120, kW, 14);
  FillV(cr, 120, 134, p.C(Hex(0xa88a6a)), p.C(Hex(0x5a4a3a)));
  // Clears the pipe's path, or the first bulb's cord stroke would outline it too.
  cairo_new_path(cr);
  // Drops of at least 140 keep each fitting below the pipe, whose underside is at 134.
  for (int i = 0; i < 3; ++i) Bulb(p, 170 + i * 340 + r.Uniform(-40, 40), r.Uniform(140, 190));
  StoneFloor(p, Hex(0x7a7068));
  for (int i = 0; i < 7; ++i) {
    double x = r.Uniform(10, 940), w = r.Uniform(60, 90);
    int what = r.Between(0, 2);
    // The box fits the widest choice, the rack at w + 30, and starts at the rack's top. Position,
    // size and kind are drawn beforehand, so a rejected spot uses up those three draws as well.
    if (!p.Free({x, 380, x + w + 40, kH})) continue;
    if (what == 0) {
      Barrel(p, x, w);
    } else if (what == 1) {
      Crate(p, x, w, kFoot + 8);
      // The upper crate's bottom is the lower one's top. With w = 80 it is 56 wide and spans x +
      // 10 to x + 66, inside the crate beneath.
      if (r.Between(0, 1)) Crate(p, x + 10, w * 0.7, kFoot + 8 - w);
    } else {  // a rack of bottles
      cairo_rectangle(cr, x, 380, w + 30, kFoot - 380 + 6);
      FillOutline(cr, p.C(Hex(0x5a3e26)));
      for (int s = 0; s < 4; ++s)
        for (double bx = x + 10; bx < x + w + 24; bx += 14) {
          cairo_arc(cr, bx, 400 + s * 42, 5, 0, 2 * kPi);
          Src(cr, p.C(s % 2 ? Hex(0x2a5a3a) : Hex(0x5a1e2a)));
          cairo_fill(cr);
        }
    }
  }
  for (const Opening& o : p.plan->openings) {
    // The target is tested before the gate flag, so an opening to 69 is a tunnel mouth whether or
    // not it is a gate.
    if (o.target == 69) TunnelMouth(p, o.x - 40.0, o.y - 150.0, 150);
    else if (o.gate) Stairway(p, o, Hex(0x9a8a7a), false);
    else PlankDoor(p, o, Hex(0x9a8a7a));
  }
  HiddenUnder(p, 0);
}

// A rock mass hanging from the ceiling or rising from the ground, jagged and smoothed.
void RockLayer(Paint& p, double base, double depth, bool fromTop, Rgb c, int teeth) {
  cairo_t* cr = p.cr;
  gen::Rng& r = *p.rng;
  // The count of teeth must be above zero, as it divides the picture's width.
  double step = kW / double(teeth);
  double edge = fromTop ? 0 : kH;
  cairo_move_to(cr, -10, edge);
  cairo_line_to(cr, -10, base);
  for (int i = 0; i < teeth; ++i) {
    double x0 = i * step;
    // Tips reach at least 0.3 of depth and shoulders at most 0.2, so each tooth stands out. Rising
    // from base 300 with depth 120, tips fall between 180 and 264 and shoulders between 276 and
    // 300.
    double tip = base + (fromTop ? 1 : -1) * r.Uniform(depth * 0.3, depth);
    cairo_line_to(cr, x0 + step * r.Uniform(0.25, 0.4), base + (fromTop ? 1 : -1) * r.Uniform(0, depth * 0.2));
    cairo_line_to(cr, x0 + step * 0.5, tip);
    cairo_line_to(cr, x0 + step * r.Uniform(0.6, 0.75), base + (fromTop ? 1 : -1) * r.Uniform(0, depth * 0.2));
  }
  cairo_line_to(cr, kW + 10, base);
  cairo_line_to(cr, kW + 10, edge);
  cairo_close_path(cr);
  FillV(cr, fromTop ? 0 : base - depth, fromTop ? base + depth : kH, p.C(fromTop ? Shade(c, 0.6) : Tint(c, 0.1)),
        p.C(fromTop ? c : Shade(c, 0.7)));
  Stroke(cr, p.C(Shade(c, 0.45)), 2);
}

// Draws three shards fanned out from a common base at y, the middle one 2.2 s tall and the tilted
// side ones 1.5 s. The colours skip p.C.
void Crystal(Paint& p, double x, double y, double s, Rgb c) {
  cairo_t* cr = p.cr;
  Glow(cr, x, y - s, s * 4, c, 0.35);
  for (int i = -1; i <= 1; ++i) {
    double a = i * 0.35, h = s * (i == 0 ? 2.2 : 1.5);
    cairo_save(cr);
    cairo_translate(cr, x + i * s * 0.4, y);
    cairo_rotate(cr, a);
    cairo_move_to(cr, -s * 0.3, 0);
    cairo_line_to(cr, -s * 0.3, -h * 0.75);
    cairo_line_to(cr, 0, -h);
    cairo_line_to(cr, s * 0.3, -h * 0.75);
    cairo_line_to(cr, s * 0.3, 0);
    cairo_close_path(cr);
    // Cairo transforms points as they are added, so the shard stays tilted after the restore,
    // while the gradient and line width use the plain, unrotated coordinates.
    cairo_restore(cr);
    FillH(cr, x - s, x + s, Tint(c, 0.4), Shade(c, 0.8));
    Stroke(cr, Shade(c, 0.5), 1.5);
  }
}

void Cave(Paint& p) {
  gen::Rng& r = *p.rng;
  cairo_t* cr = p.cr;
  const uint32_t tones[] = {0x6a5e52, 0x5e5a56, 0x6e6250, 0x5a5e62};
  // The bounds must match the length of tones.
  Rgb rock = Hex(tones[r.Between(0, 3)]);
  FillRectStops(cr, 0, 0, kW, kH, {{0, p.C(Shade(rock, 0.35))}, {0.5, p.C(Shade(rock, 0.6))}, {1, p.C(Shade(rock, 0.5))}});
  // Far rock walls in two depths, rising from the ground
  RockLayer(p, 300, 120, false, Shade(rock, 0.72), 7);
  // The nearer wall comes second so that it overlaps the farther one, and is shaded less.
  RockLayer(p, 420, 90, false, Shade(rock, 0.86), 10);
  // Pillars where stalactite met stalagmite
  for (int i = 0; i < 2; ++i) {
    double x = r.Uniform(60, 960), w = r.Uniform(50, 80);
    if (!p.Free({x - w, 0, x + w, kFoot})) continue;
    cairo_move_to(cr, x - w * 0.7, 0);
    // The half-width goes from 0.7 w at the ceiling to 0.2 w at the waist and w at the foot; for w
    // = 60 that is 42, 12 and 60. The ends are covered later by the ceiling rock and the ground.
    cairo_curve_to(cr, x - w * 0.5, 150, x - w * 0.18, 250, x - w * 0.2, 320);
    cairo_curve_to(cr, x - w * 0.25, 420, x - w * 0.8, 500, x - w, kFoot + 6);
    cairo_line_to(cr, x + w, kFoot + 6);
    cairo_curve_to(cr, x + w * 0.8, 500, x + w * 0.25, 420, x + w * 0.2, 320);
    cairo_curve_to(cr, x + w * 0.18, 250, x + w * 0.5, 150, x + w * 0.7, 0);
    cairo_close_path(cr);
    FillH(cr, x - w, x + w, p.C(Tint(rock, 0.12)), p.C(Shade(rock, 0.55)));
    Stroke(cr, p.C(Shade(rock, 0.4)), 2);
  }
  // The longer teeth, with tips at 93 to 170, go behind the shorter front layer, whose tips reach
  // 48 to 90.
  RockLayer(p, 60, 110, true, Shade(rock, 0.8), 14);
  RockLayer(p, 30, 60, true, Shade(rock, 0.65), 9);
  // Crystals glowing in the rock
  for (int i = 0; i < 3; ++i) {
    double x = r.Uniform(40, 980), y = r.Uniform(250, 470);
    // Size and colour are drawn only for an accepted spot, so the outcome of Free also affects
    // later random values. The box leaves room for the largest crystal, 44 tall at s = 20.
    if (p.Free({x - 30, y - 60, x + 30, y}))
      Crystal(p, x, y, r.Uniform(12, 20), r.Between(0, 1) ? Hex(0x6ad0e0) : Hex(0xb080f0));
  }
  // The ground: an uneven ledge with a flat walking top
  cairo_move_to(cr, -10, kH);
  cairo_line_to(cr, -10, kFoot + 4);
  // Running on to kW + 64 guarantees a point at or beyond the right edge even if the width isn't a
  // multiple of 64.
  for (double x = 0; x <= kW + 64; x += 64) cairo_line_to(cr, x, kFoot + r.Uniform(-4, 6));
  cairo_line_to(cr, kW + 10, kH);
  cairo_close_path(cr);
  FillV(cr, kFoot, kH, p.C(Tint(rock, 0.1)), p.C(Shade(rock, 0.55)));
  Stroke(cr, p.C(Shade(rock, 0.4)), 2);
  for (int i = 0; i < 6; ++i) {
    double x = r.Uniform(20, 1000), h = r.Uniform(50, 120);
    if (!p.Free({x - 25, kFoot - h, x + 25, kFoot})) continue;
    cairo_move_to(cr, x - 22, kFoot + 6);
    cairo_line_to(cr, x - 4, kFoot - h);
    cairo_line_to(cr, x + 5, kFoot - h + 6);
    cairo_line_to(cr, x + 22, kFoot + 6);
    cairo_close_path(cr);
    FillH(cr, x - 22, x + 22, p.C(Tint(rock, 0.15)), p.C(Shade(rock, 0.6)));
    Stroke(cr, p.C(Shade(rock, 0.4)), 2);
  }
  for (int i = 0; i < 10; ++i) {
    double x = r.Uniform(0, kW);
    Ellipse(cr, x, r.Uniform(576, 600), r.Uniform(6, 16), r.Uniform(3, 6));
    FillOutline(cr, p.C(Shade(rock, 0.8)), 1.5);
  }
  for (const Opening& o : p.plan->openings) {
    // A gate in the cave gets a tunnel mouth whatever its target; only plain openings to 75
    // through 80 get an iron door.
    if (!o.gate && o.target >= 75 && o.target <= 80) IronDoor(p, o, Shade(rock, 0.9));
    else TunnelMouth(p, o.x - 40.0, o.y - 160.0, 170);
  }
  if (p.plan->room == 70) {  // the skull ring: six niches with a stone shelf each
    for (int a = 1; a <= 6; ++a) {
      // Niches have fixed places, from x = 244 to x = 919, and aren't checked with Free. The 135
      // pitch leaves 34 between the 101 wide shelves.
      double x = 135.0 * a + 109;
      cairo_move_to(cr, x - 14, 596);
      cairo_line_to(cr, x - 14, 520);
      cairo_curve_to(cr, x - 14, 480, x + 75, 480, x + 75, 520);
      cairo_line_to(cr, x + 75, 596);
      cairo_close_path(cr);
      FillV(cr, 480, 596, p.C(Hex(0x1e1a18)), p.C(Hex(0x3a3430)));
      Stroke(cr, p.C(Shade(rock, 0.5)), 2);
      cairo_rectangle(cr, x - 20, 578, 101, 14);
      FillOutline(cr, p.C(Tint(rock, 0.2)));
    }
  }
  HiddenUnder(p, 1);
}

void Vault(Paint& p) {
  gen::Rng& r = *p.rng;
  cairo_t* cr = p.cr;
  Rgb stone = Hex(r.Between(0, 1) ? 0x8a8474 : 0x7e8088);
  FillRectStops(cr, 0, 0, kW, kFoot, {{0, p.C(Shade(stone, 0.4))}, {0.5, p.C(Shade(stone, 0.85))}, {1, p.C(Shade(stone, 0.7))}});
  Courses(p, 40, kFoot, 46, 110, Shade(stone, 0.55));
  // Columns and arches
  for (double x = 64; x < kW + 100; x += 300) {
    // Only the column depends on this result. The arch is stroked either way, so the row of arches
    // stays unbroken where a column would be in the way.
    bool free = p.Free({x - 30, 60, x + 30, kFoot});
    cairo_move_to(cr, x - 150, 180);
    // Arches span 150 to each side and columns are 300 apart, so neighbouring arches meet midway.
    cairo_curve_to(cr, x - 150, 60, x + 150, 60, x + 150, 180);
    Stroke(cr, p.C(Shade(stone, 0.5)), 10);
    if (!free) continue;
    cairo_rectangle(cr, x - 26, 150, 52, kFoot - 150);
    FillH(cr, x - 26, x + 26, p.C(Tint(stone, 0.2)), p.C(Shade(stone, 0.6)));
    Stroke(cr, p.C(Shade(stone, 0.4)), 2);
    cairo_rectangle(cr, x - 36, 140, 72, 20);
    FillOutline(cr, p.C(Tint(stone, 0.1)));
    cairo_rectangle(cr, x - 36, kFoot - 24, 72, 24);
    FillOutline(cr, p.C(Tint(stone, 0.1)));
  }
  for (int i = 0; i < 3; ++i) {
    // Torches land near 200, 500 and 800, give or take 30, which keeps them clear of the columns
    // at 64, 364, 664 and 964.
    double x = 200 + i * 300 + r.Uniform(-30, 30);
    if (p.Free({x - 20, 220, x + 20, 300})) Torch(p, x, 260);
  }
  StoneFloor(p, stone);
  for (int i = 0; i < 4; ++i) {  // urns and chests
    double x = r.Uniform(20, 960);
    if (!p.Free({x - 40, 440, x + 40, kH})) continue;
    if (r.Between(0, 1)) {
      cairo_rectangle(cr, x - 40, kFoot - 50, 80, 56);
      FillVOutline(cr, kFoot - 50, kFoot + 6, p.C(Hex(0x8a5a30)), p.C(Hex(0x5a3a1e)));
      // Without this the gold fill would cover the whole chest instead of just its band.
      cairo_new_path(cr);
      cairo_rectangle(cr, x - 40, kFoot - 30, 80, 6);
      Src(cr, p.C(Hex(0xc09a40)));
      cairo_fill(cr);
    } else {
      Ellipse(cr, x, kFoot - 30, 26, 36);
      FillOutline(cr, p.C(Hex(0xa8784a)));
    }
  }
  for (const Opening& o : p.plan->openings) {
    // Here the gate flag wins over the target, and the stairs lead down, while those in the cellar
    // lead up.
    if (o.gate) Stairway(p, o, Tint(stone, 0.1), true);
    else if (o.target >= 91 && o.target <= 102) TunnelMouth(p, o.x - 40.0, o.y - 150.0, 160);
    else IronDoor(p, o, Shade(stone, 0.9));
  }
  HiddenUnder(p, 1);
}

}  // namespace

// These three wrappers are the only functions here visible to other sources. The painters
// dereference p.rng and p.plan without a check, so both must be set before the call.
void PaintCellar(Paint& p) { Cellar(p); }
void PaintCave(Paint& p) { Cave(p); }
void PaintVault(Paint& p) { Vault(p); }

}  // namespace scene
