// The creatures and small moving things of the rooms: bats, butterflies, scorpions,
// spiders, the running dogs and their fence, falling leaves, the guard's knife, the
// player's shuriken and the falling tokens.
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

double Rad(double deg) { return deg * kPi / 180.0; }

// ---------------------------------------------------------------------------------------
// Bats: five wing beats, head towards the left (they fly left). Drawn on a 116 by 71 cell
// and black-keyed, so every shape is opaque with a dark outline.

// One wing in its level pose, turned about the shoulder by the beat angle and foreshortened
// as it leaves the level.
void BatWingPath(cairo_t* cr, double side, double angle, double cx, double cy) {
  struct P {
    double x, y;
  };
  // Shoulder, wrist, tip, then the scalloped trailing edge back to the hip.
  static constexpr P kWing[] = {{4, -5}, {16, -14}, {27, -13}, {40, -9}, {55, -4}, {50, 3}, {45, 11},
                                {39, 6}, {31, 12}, {24, 7}, {15, 12}, {6, 8}};
  double ca = std::cos(angle), sa = std::sin(angle), fore = 0.75 + 0.25 * ca;
  auto at = [&](P p) {
    double x = p.x * fore, y = p.y;
    return P{cx + side * (x * ca - y * sa), cy + (x * sa + y * ca)};
  };
  P first = at(kWing[0]);
  cairo_move_to(cr, first.x, first.y);
  for (size_t i = 1; i < sizeof(kWing) / sizeof(kWing[0]); ++i) {
    P q = at(kWing[i]);
    cairo_line_to(cr, q.x, q.y);
  }
  cairo_close_path(cr);
}

void BatBones(cairo_t* cr, double side, double angle, double cx, double cy) {
  double ca = std::cos(angle), sa = std::sin(angle), fore = 0.75 + 0.25 * ca;
  auto mv = [&](double x, double y, bool line) {
    x *= fore;
    double px = cx + side * (x * ca - y * sa), py = cy + (x * sa + y * ca);
    if (line) cairo_line_to(cr, px, py); else cairo_move_to(cr, px, py);
  };
  mv(27, -13, false);
  mv(45, 9, true);
  mv(27, -13, false);
  mv(31, 10, true);
  mv(27, -13, false);
  mv(16, 10, true);
}

void DrawBat(cairo_t* cr, int frame) {
  const Rgb membrane = Hex(0x6a4f78), body = Hex(0x4a3656), rim = Hex(0x1c1224);
  const double cx = 58, cy = 36;
  // Beat angles: level first (the collision shape is the widest pose), up, then a quick
  // downstroke.
  static constexpr double kAngle[5] = {0, -24, -40, -8, 24};
  double angle = Rad(kAngle[frame]);
  for (double side : {-1.0, 1.0}) {
    BatWingPath(cr, side, angle, cx, cy);
    uiart::FillShadedPreserve(cr, membrane, cx, cy - 20, cx, cy + 20, 0.18, 0.75);
    Set(cr, rim);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Finger bones, a lighter tone.
    BatBones(cr, side, angle, cx, cy);
    Set(cr, Tint(membrane, 0.25));
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
  }
  // Body and head, turned a little to the left.
  uiart::Ellipse(cr, cx, cy + 3, 8, 12);
  uiart::FillRadialPreserve(cr, body, cx - 3, cy - 3, 14);
  uiart::Outline(cr, body, 2.5, 0.4);
  double hx = cx - 3, hy = cy - 11;
  cairo_move_to(cr, hx - 7, hy - 1);
  cairo_line_to(cr, hx - 8, hy - 12);
  cairo_line_to(cr, hx - 2, hy - 5);
  cairo_line_to(cr, hx + 3, hy - 6);
  cairo_line_to(cr, hx + 6, hy - 13);
  cairo_line_to(cr, hx + 7, hy - 1);
  cairo_close_path(cr);
  uiart::Ellipse(cr, hx, hy, 7.5, 6.5);
  uiart::FillRadialPreserve(cr, body, hx - 2, hy - 3, 10);
  uiart::Outline(cr, body, 2.5, 0.4);
  // Eyes: two small bright dots, towards the flight direction.
  Set(cr, Hex(0xf0c040));
  cairo_rectangle(cr, hx - 5, hy - 1, 2.5, 2.5);
  cairo_rectangle(cr, hx + 0.5, hy - 1, 2.5, 2.5);
  cairo_fill(cr);
}

void Bats(gen::Pack& pack) {
  for (int k = 0; k < 5; ++k) {
    uiart::Size s = StoredSize(751 + k, 116, 71);
    gen::Canvas c(s.w, s.h);
    cairo_scale(c.cr(), s.w / 116.0, s.h / 71.0);
    DrawBat(c.cr(), k);
    Emit(pack, 751 + k, c.PngKeyed());
  }
}
QUORVEL_GEN_SECTION("bats", Bats);

// ---------------------------------------------------------------------------------------
// Butterflies: seen from above, head up; six frames of one wing beat (the wings fold and
// open, so they narrow and widen).

void DrawButterfly(cairo_t* cr, Rgb wing, Rgb spot, double open) {
  const double cx = 25, cy = 26;
  for (double side : {-1.0, 1.0}) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, side * std::max(0.12, open), 1.0);
    // Fore wing.
    cairo_move_to(cr, 1, -2);
    cairo_curve_to(cr, 6, -20, 20, -24, 23, -17);
    cairo_curve_to(cr, 25, -11, 18, -3, 2, 1);
    cairo_close_path(cr);
    uiart::FillShadedPreserve(cr, wing, 22, -20, 2, 0, 0.30, 0.70);
    uiart::Outline(cr, wing, 2.0 / std::max(0.3, open), 0.35);
    // Hind wing.
    cairo_move_to(cr, 1, 1);
    cairo_curve_to(cr, 14, 0, 20, 8, 16, 15);
    cairo_curve_to(cr, 12, 20, 4, 16, 1, 6);
    cairo_close_path(cr);
    uiart::FillShadedPreserve(cr, Shade(wing, 0.88), 16, 2, 2, 14, 0.25, 0.7);
    uiart::Outline(cr, wing, 2.0 / std::max(0.3, open), 0.35);
    // Eye spots.
    uiart::Ellipse(cr, 15, -14, 3.2, 3.2);
    Set(cr, spot);
    cairo_fill(cr);
    uiart::Ellipse(cr, 11, 9, 2.4, 2.4);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // Body and feelers.
  const Rgb body = Hex(0x3a2c24);
  uiart::Ellipse(cr, cx, cy + 2, 2.6, 11);
  uiart::FillRadialPreserve(cr, body, cx - 1, cy - 4, 9);
  uiart::Outline(cr, body, 1.2, 0.5);
  Set(cr, body);
  cairo_set_line_width(cr, 1.3);
  cairo_move_to(cr, cx - 1, cy - 8);
  cairo_curve_to(cr, cx - 3, cy - 14, cx - 6, cy - 18, cx - 8, cy - 21);
  cairo_move_to(cr, cx + 1, cy - 8);
  cairo_curve_to(cr, cx + 3, cy - 14, cx + 6, cy - 18, cx + 8, cy - 21);
  cairo_stroke(cr);
}

void Butterflies(gen::Pack& pack) {
  struct Kind {
    int first;
    uint32_t wing, spot;
  };
  static constexpr Kind kKinds[4] = {
      {756, 0xc83a2e, 0xf6e2b0}, {762, 0x3a5cc8, 0xf2f0e0}, {768, 0x2ab4c0, 0x1c3850}, {774, 0xe8c030, 0x5a3a18}};
  static constexpr double kOpen[6] = {1.0, 0.78, 0.48, 0.22, 0.48, 0.78};
  for (const Kind& k : kKinds)
    for (int f = 0; f < 6; ++f) {
      uiart::Size s = StoredSize(k.first + f, 50, 50);
      gen::Canvas c(s.w, s.h);
      cairo_scale(c.cr(), s.w / 50.0, s.h / 50.0);
      // Tilted towards the left, the way they fly.
      cairo_translate(c.cr(), 25, 25);
      cairo_rotate(c.cr(), Rad(-18));
      cairo_translate(c.cr(), -25, -25);
      DrawButterfly(c.cr(), Hex(k.wing), Hex(k.spot), kOpen[f]);
      Emit(pack, k.first + f, c.PngAlpha());
    }
}
QUORVEL_GEN_SECTION("butterflies", Butterflies);

// ---------------------------------------------------------------------------------------
// Scorpions: side view on a tall cell, the tail arched over the back; frame 1 raised,
// frame 2 striking forward. Spiders: crouched on the floor, three leg poses.

void Segment(cairo_t* cr, double x, double y, double r, Rgb c) {
  uiart::Ellipse(cr, x, y, r, r * 0.86);
  uiart::FillRadialPreserve(cr, c, x - r * 0.4, y - r * 0.5, r * 1.4, 0.32, 0.62);
  uiart::Outline(cr, c, 2.0, 0.35);
}

void DrawScorpion(cairo_t* cr, int frame) {
  const Rgb shell = Hex(0xb07a36), dark = Hex(0x7a5022);
  // Legs on the floor (bottom of the cell, y 70): four a side, knees raised, the far ones
  // darker and a little behind.
  for (int pass = 0; pass < 2; ++pass) {
    Rgb lc = pass == 0 ? Shade(dark, 0.75) : dark;
    double dx = pass == 0 ? 3 : 0, fy = pass == 0 ? 67 : 70;
    for (int i = 0; i < 4; ++i) {
      double hx = 18 + i * 6.5 + dx, hy = 56;
      double spread = (i - 1.5) * 6;
      cairo_move_to(cr, hx, hy);
      cairo_line_to(cr, hx + spread * 0.5, hy - 5);
      cairo_line_to(cr, hx + spread, fy);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    uiart::StrokeOutlined(cr, Shade(lc, 0.45), 4.0, lc, 2.0);
  }
  // Tail: overlapping segments along a curve rising from the rear (right) over the back.
  struct P {
    double x, y;
  };
  const double up = frame == 0 ? 1.0 : 0.0;
  // A cubic curve from the base over the back to the sting.
  const P c0{40, 50}, c1{49, 34}, c2{45, up > 0.5 ? 4.0 : 8.0}, c3{up > 0.5 ? 28.0 : 20.0, up > 0.5 ? 12.0 : 22.0};
  auto tail = [&](double u) {
    double v = 1 - u, b0 = v * v * v, b1 = 3 * v * v * u, b2 = 3 * v * u * u, b3 = u * u * u;
    return P{b0 * c0.x + b1 * c1.x + b2 * c2.x + b3 * c3.x, b0 * c0.y + b1 * c1.y + b2 * c2.y + b3 * c3.y};
  };
  for (int i = 9; i >= 0; --i) {
    P p = tail(i / 9.0);
    Segment(cr, p.x, p.y, 6.0 - i * 0.33, i % 2 ? shell : Tint(shell, 0.08));
  }
  // Sting.
  P tip = tail(1.0);
  cairo_move_to(cr, tip.x - 2, tip.y - 3);
  cairo_curve_to(cr, tip.x - 8, tip.y - 3, tip.x - 9, tip.y + 3, tip.x - 7, tip.y + 8);
  cairo_curve_to(cr, tip.x - 5, tip.y + 4, tip.x - 2, tip.y + 3, tip.x + 1, tip.y + 3);
  cairo_close_path(cr);
  uiart::FlatFillOutline(cr, Hex(0x5a2a18), 1.6);
  // Body: a long segmented back on low legs.
  cairo_move_to(cr, 13, 56);
  cairo_curve_to(cr, 15, 47, 32, 45, 45, 48);
  cairo_curve_to(cr, 51, 51, 49, 60, 42, 61);
  cairo_curve_to(cr, 30, 63, 17, 63, 13, 56);
  cairo_close_path(cr);
  uiart::FillShadedPreserve(cr, shell, 30, 45, 30, 62);
  uiart::Outline(cr, shell, 2.0, 0.35);
  Set(cr, Shade(shell, 0.6));
  cairo_set_line_width(cr, 1.4);
  for (int i = 0; i < 4; ++i) {
    double x = 22 + i * 6.5;
    cairo_move_to(cr, x, 47.5);
    cairo_line_to(cr, x + 1, 61);
  }
  cairo_stroke(cr);
  // Claws held forward (left): an arm and an open pincer each, the far one darker.
  for (int pass = 0; pass < 2; ++pass) {
    double dy = pass == 0 ? -5 : 1;
    Rgb cc = pass == 0 ? Shade(shell, 0.8) : shell;
    cairo_move_to(cr, 16, 55 + dy);
    cairo_line_to(cr, 10, 52 + dy);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    uiart::StrokeOutlined(cr, Shade(cc, 0.4), 5, cc, 3);
    // Pincer: a fat palm with two fingers opening to the left.
    cairo_move_to(cr, 12, 49 + dy);
    cairo_curve_to(cr, 6, 45 + dy, 2, 46 + dy, 1.5, 49 + dy);
    cairo_curve_to(cr, 4, 48.5 + dy, 6, 49.5 + dy, 7, 51 + dy);
    cairo_curve_to(cr, 5, 52 + dy, 3, 53 + dy, 2, 55 + dy);
    cairo_curve_to(cr, 6, 56 + dy, 10, 55.5 + dy, 12, 53 + dy);
    cairo_close_path(cr);
    uiart::FillShadedPreserve(cr, cc, 0, 45 + dy, 0, 56 + dy, 0.3, 0.7);
    uiart::Outline(cr, cc, 1.5, 0.4);
  }
  // Eyes.
  Set(cr, Hex(0x1e120a));
  cairo_arc(cr, 17, 50.5, 1.3, 0, 2 * kPi);
  cairo_fill(cr);
}

void DrawSpider(cairo_t* cr, int frame) {
  const Rgb body = Hex(0x4a3a32), leg = Hex(0x3a2c26), mark = Hex(0xc89a40);
  const double cx = 36, cy = 30;
  // Legs: four a side, each a knee up and a foot on the floor (y 50); the pose shifts them.
  static constexpr double kShift[3] = {-3, 0, 3};
  for (double side : {-1.0, 1.0})
    for (int i = 0; i < 4; ++i) {
      double sway = kShift[frame] * ((i % 2) ? 1 : -1) * side;
      double ax = cx + side * (4 + i * 1.5), ay = cy - 2 + i * 2.0;
      double kx = cx + side * (13 + i * 5) + sway * 0.5, ky = 10 + i * 3.5 - std::abs(sway) * 0.6;
      double fx = cx + side * (20 + i * 4.5) + sway, fy = 50;
      cairo_move_to(cr, ax, ay);
      cairo_line_to(cr, kx, ky);
      cairo_line_to(cr, fx, fy);
    }
  Set(cr, Shade(leg, 0.35));
  cairo_set_line_width(cr, 5.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  Set(cr, Tint(leg, 0.12));
  cairo_set_line_width(cr, 2.6);
  cairo_stroke(cr);
  // Abdomen behind, head in front.
  uiart::Ellipse(cr, cx, cy - 2, 12, 11);
  uiart::FillRadialPreserve(cr, body, cx - 4, cy - 8, 16, 0.3, 0.6);
  uiart::Outline(cr, body, 2.0, 0.35);
  // A pale mark on the back.
  cairo_move_to(cr, cx, cy - 10);
  cairo_line_to(cr, cx + 4, cy - 4);
  cairo_line_to(cr, cx, cy + 1);
  cairo_line_to(cr, cx - 4, cy - 4);
  cairo_close_path(cr);
  Set(cr, mark);
  cairo_fill(cr);
  uiart::Ellipse(cr, cx, cy + 9, 7, 6);
  uiart::FillRadialPreserve(cr, body, cx - 2, cy + 6, 9, 0.25, 0.6);
  uiart::Outline(cr, body, 2.0, 0.35);
  Set(cr, Hex(0xe84030));
  for (double ex : {-3.0, -1.0, 1.0, 3.0}) {
    cairo_arc(cr, cx + ex, cy + 8 + std::abs(ex) * 0.3, 0.9, 0, 2 * kPi);
    cairo_fill(cr);
  }
}

void FloorCreatures(gen::Pack& pack) {
  for (int k = 0; k < 2; ++k) {
    uiart::Size s = StoredSize(896 + k, 52, 72);
    gen::Canvas c(s.w, s.h);
    cairo_scale(c.cr(), s.w / 52.0, s.h / 72.0);
    DrawScorpion(c.cr(), k);
    Emit(pack, 896 + k, c.PngAlpha());
  }
  for (int k = 0; k < 3; ++k) {
    uiart::Size s = StoredSize(925 + k, 72, 52);
    gen::Canvas c(s.w, s.h);
    cairo_scale(c.cr(), s.w / 72.0, s.h / 52.0);
    DrawSpider(c.cr(), k);
    Emit(pack, 925 + k, c.PngAlpha());
  }
}
QUORVEL_GEN_SECTION("floor creatures", FloorCreatures);

// ---------------------------------------------------------------------------------------
// Dogs: a lean hound galloping to the right on a 200 by 100 cell, eight frames; the left
// runs are mirrors. The night dogs are the same shapes in moonlit blues.

struct DogColours {
  Rgb coat, belly, dark, eye;
};

void Limb(cairo_t* cr, double x, double y, double a1, double l1, double a2, double l2, double w, Rgb c) {
  double kx = x + std::sin(a1) * l1, ky = y + std::cos(a1) * l1;
  double fx = kx + std::sin(a2) * l2, fy = ky + std::cos(a2) * l2;
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, kx, ky);
  cairo_line_to(cr, fx, fy);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  uiart::StrokeOutlined(cr, Shade(c, 0.4), w + 3, c, w);
  // Paw.
  uiart::Ellipse(cr, fx + 2.5, fy, 4.5, 3);
  uiart::FlatFillOutline(cr, c, 1.6);
}

void DrawDog(cairo_t* cr, int frame, const DogColours& col) {
  double t = frame / 8.0 * 2 * kPi;
  double bob = -3.0 * std::sin(2 * t);
  double stretch = 4.0 * std::cos(t);  // the back lengthens and gathers
  auto legs = [&](bool far) {
    Rgb c = far ? Shade(col.coat, 0.72) : col.coat;
    double off = far ? 0.45 : 0.0;
    // Hind legs at the hip (left), front legs at the shoulder (right).
    double ht = t + off, ft = t + kPi + off;
    double ha = Rad(38) * std::sin(ht), fa = Rad(42) * std::sin(ft);
    double hk = ha - Rad(38) - Rad(22) * std::cos(ht);
    double fk = fa + Rad(30) + Rad(25) * std::max(0.0, std::cos(ft));
    Limb(cr, 58 - stretch, 50 + bob, ha, 25, hk, 22, 8, c);
    Limb(cr, 138 + stretch, 52 + bob, fa, 23, fk, 22, 6, c);
  };
  legs(true);
  // Tail.
  cairo_move_to(cr, 48 - stretch, 40 + bob);
  cairo_curve_to(cr, 36 - stretch, 36 + bob, 26 - stretch, 30 + bob - 4 * std::sin(t), 14 - stretch,
                 26 + bob - 6 * std::sin(t));
  Set(cr, Shade(col.coat, 0.4));
  cairo_set_line_width(cr, 7);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke_preserve(cr);
  Set(cr, col.coat);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // Body: deep chest, tucked waist.
  double b = bob;
  cairo_move_to(cr, 46 - stretch, 42 + b);
  cairo_curve_to(cr, 60 - stretch, 30 + b, 100, 34 + b, 126 + stretch, 30 + b);
  cairo_curve_to(cr, 146 + stretch, 28 + b, 154 + stretch, 44 + b, 148 + stretch, 60 + b);
  cairo_curve_to(cr, 140 + stretch, 70 + b, 118, 66 + b, 100, 58 + b);
  cairo_curve_to(cr, 84, 54 + b, 72 - stretch, 64 + b, 56 - stretch, 60 + b);
  cairo_curve_to(cr, 44 - stretch, 57 + b, 40 - stretch, 48 + b, 46 - stretch, 42 + b);
  cairo_close_path(cr);
  uiart::FillShadedPreserve(cr, col.coat, 100, 30 + b, 100, 68 + b, 0.22, 0.72);
  uiart::Outline(cr, col.coat, 2.2, 0.38);
  // A paler belly stripe.
  cairo_move_to(cr, 104, 58 + b);
  cairo_curve_to(cr, 120, 64 + b, 138 + stretch, 66 + b, 146 + stretch, 56 + b);
  Set(cr, col.belly);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // Neck and head, reaching forward.
  double hx = 168 + stretch, hy = 26 + b * 0.6;
  cairo_move_to(cr, 134 + stretch, 34 + b);
  cairo_curve_to(cr, 144 + stretch, 24 + b, 154 + stretch, 18 + b, hx - 6, hy - 8);
  cairo_curve_to(cr, hx + 4, hy - 12, hx + 12, hy - 8, hx + 26, hy - 1);
  cairo_curve_to(cr, hx + 30, hy + 2, hx + 28, hy + 7, hx + 22, hy + 8);
  cairo_curve_to(cr, hx + 14, hy + 9, hx + 6, hy + 10, hx, hy + 12);
  cairo_curve_to(cr, hx - 8, hy + 16, hx - 14, hy + 28, 148 + stretch, 52 + b);
  cairo_close_path(cr);
  uiart::FillShadedPreserve(cr, col.coat, hx, hy - 12, hx, hy + 20, 0.25, 0.7);
  uiart::Outline(cr, col.coat, 2.2, 0.38);
  // Nose, eye and the floppy ear.
  uiart::Ellipse(cr, hx + 26, hy + 1, 2.6, 2.2);
  Set(cr, col.dark);
  cairo_fill(cr);
  cairo_arc(cr, hx + 8, hy - 4, 1.9, 0, 2 * kPi);
  Set(cr, col.eye);
  cairo_fill(cr);
  cairo_move_to(cr, hx - 4, hy - 8);
  cairo_curve_to(cr, hx - 12, hy - 6, hx - 16, hy + 2 - 3 * std::sin(t), hx - 12, hy + 8 - 3 * std::sin(t));
  cairo_curve_to(cr, hx - 8, hy + 4, hx - 2, hy - 2, hx - 4, hy - 8);
  cairo_close_path(cr);
  uiart::FlatFillOutline(cr, Shade(col.coat, 0.7), 1.6);
  legs(false);
  // Haunch and shoulder over the tops of the near legs, so the legs grow out of the body.
  double ht = t, ft = t + kPi;
  cairo_save(cr);
  cairo_translate(cr, 60 - stretch, 48 + bob);
  cairo_rotate(cr, Rad(20) * std::sin(ht));
  uiart::Ellipse(cr, 0, 2, 15, 13);
  cairo_restore(cr);
  uiart::FillShadedPreserve(cr, col.coat, 60, 30 + bob, 60, 68 + bob, 0.22, 0.72);
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, 137 + stretch, 48 + bob);
  cairo_rotate(cr, Rad(18) * std::sin(ft));
  uiart::Ellipse(cr, 0, 3, 10, 12);
  cairo_restore(cr);
  uiart::FillShadedPreserve(cr, col.coat, 137, 30 + bob, 137, 68 + bob, 0.22, 0.72);
  cairo_new_path(cr);
  // The thigh's rear edge, a soft crease.
  cairo_arc(cr, 60 - stretch, 50 + bob, 13, Rad(100), Rad(200));
  Set(cr, Shade(col.coat, 0.55), 0.8);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
}

void Dogs(gen::Pack& pack, bool night) {
  DogColours day{Hex(0xa8743e), Hex(0xe0c090), Hex(0x2a1a10), Hex(0x1e1208)};
  DogColours dark{Hex(0x4a5478), Hex(0x8690b8), Hex(0x12141e), Hex(0xe8d070)};
  const DogColours& col = night ? dark : day;
  const int right = night ? 951 : 933, left = night ? 959 : 941;
  for (int f = 0; f < 8; ++f)
    for (int dir = 0; dir < 2; ++dir) {
      int n = (dir == 0 ? right : left) + f;
      uiart::Size s = StoredSize(n, 200, 100);
      gen::Canvas c(s.w, s.h);
      cairo_t* cr = c.cr();
      cairo_scale(cr, s.w / 200.0, s.h / 100.0);
      if (dir == 1) {
        cairo_translate(cr, 200, 0);
        cairo_scale(cr, -1, 1);
      }
      cairo_translate(cr, -4, -1);  // paws on the floor near the bottom row
      DrawDog(cr, f, col);
      Emit(pack, n, c.PngAlpha());
    }
}
void DogsDay(gen::Pack& pack) { Dogs(pack, false); }
void DogsNight(gen::Pack& pack) { Dogs(pack, true); }
QUORVEL_GEN_SECTION("dogs by day", DogsDay);
QUORVEL_GEN_SECTION("dogs by night", DogsNight);

// A post-and-rail fence the width of the screen: the dogs show between the rails.
void Fence(gen::Pack& pack, int number, Rgb wood, Rgb grain) {
  uiart::Size s = StoredSize(number, 1024, 174);
  gen::Canvas c(s.w, s.h);
  cairo_t* cr = c.cr();
  cairo_scale(cr, s.w / 1024.0, s.h / 174.0);
  gen::Rng rng{uint64_t(number)};
  // Rails first, posts over them.
  const double railY[2] = {34, 104};
  for (double ry : railY) {
    double sag = rng.Uniform(-1.5, 1.5);
    cairo_move_to(cr, -4, ry);
    cairo_line_to(cr, 1028, ry + sag);
    cairo_line_to(cr, 1028, ry + sag + 18);
    cairo_line_to(cr, -4, ry + 18);
    cairo_close_path(cr);
    uiart::FillShadedPreserve(cr, wood, 0, ry, 0, ry + 18, 0.22, 0.68);
    uiart::Outline(cr, wood, 2.0, 0.4);
    Set(cr, grain);
    cairo_set_line_width(cr, 1.2);
    for (int i = 0; i < 10; ++i) {
      double gx = rng.Uniform(0, 1000), gl = rng.Uniform(30, 90), gy = ry + rng.Uniform(5, 13);
      cairo_move_to(cr, gx, gy);
      cairo_line_to(cr, gx + gl, gy + rng.Uniform(-1, 1));
    }
    cairo_stroke(cr);
  }
  for (int i = 0; i < 9; ++i) {
    double px = 14 + i * 124 + rng.Uniform(-6, 6), top = 12 + rng.Uniform(0, 6), pw = 22;
    cairo_move_to(cr, px, top + 6);
    cairo_line_to(cr, px + pw / 2, top);
    cairo_line_to(cr, px + pw, top + 6);
    cairo_line_to(cr, px + pw, 174);
    cairo_line_to(cr, px, 174);
    cairo_close_path(cr);
    uiart::FillShadedPreserve(cr, wood, px, 0, px + pw, 0, 0.25, 0.62);
    uiart::Outline(cr, wood, 2.0, 0.4);
    // Nail heads where the rails meet the post.
    Set(cr, Shade(wood, 0.35));
    for (double ry : railY) {
      cairo_arc(cr, px + pw / 2, ry + 9, 1.8, 0, 2 * kPi);
      cairo_fill(cr);
    }
  }
  Emit(pack, number, c.PngAlpha());
}

void Fences(gen::Pack& pack) {
  Fence(pack, 949, Hex(0x9a7048), Hex(0x6e4c2e));
  Fence(pack, 950, Hex(0x4c5272), Hex(0x343a56));
}
QUORVEL_GEN_SECTION("fences", Fences);

// ---------------------------------------------------------------------------------------
// Leaves: two views of an autumn leaf, swapped to make it flutter as it falls.

void DrawLeaf(cairo_t* cr, Rgb c, double tilt, double squash) {
  cairo_translate(cr, 35, 32.5);
  cairo_rotate(cr, Rad(tilt));
  cairo_scale(cr, 1.0, squash);
  // A pointed oval blade with a short stem.
  cairo_move_to(cr, -27, 0);
  cairo_curve_to(cr, -16, -16, 10, -18, 27, 0);
  cairo_curve_to(cr, 10, 18, -16, 16, -27, 0);
  cairo_close_path(cr);
  uiart::FillShadedPreserve(cr, c, 0, -16, 0, 16, 0.25, 0.7);
  uiart::Outline(cr, c, 2.5, 0.42);
  Set(cr, Shade(c, 0.55));
  cairo_set_line_width(cr, 2.0);
  cairo_move_to(cr, -32, 1);
  cairo_line_to(cr, 22, 0);
  for (int i = -2; i <= 2; ++i) {
    double x = i * 8.0;
    cairo_move_to(cr, x - 3, 0);
    cairo_line_to(cr, x + 5, -9 + std::abs(i) * 1.5);
    cairo_move_to(cr, x - 3, 0);
    cairo_line_to(cr, x + 5, 9 - std::abs(i) * 1.5);
  }
  cairo_stroke(cr);
}

void Leaves(gen::Pack& pack) {
  struct L {
    int n;
    uint32_t colour;
    double tilt, squash;
  };
  const L leaves[2] = {{977, 0xd08a2c, -24, 1.0}, {978, 0xb4502a, 18, 0.62}};
  for (const L& l : leaves) {
    uiart::Size s = StoredSize(l.n, 70, 65);
    gen::Canvas c(s.w, s.h);
    cairo_scale(c.cr(), s.w / 70.0, s.h / 65.0);
    DrawLeaf(c.cr(), Hex(l.colour), l.tilt, l.squash);
    Emit(pack, l.n, c.PngAlpha());
  }
}
QUORVEL_GEN_SECTION("leaves", Leaves);

// ---------------------------------------------------------------------------------------
// Projectiles and tokens. All of them spin, so they sit in the middle of their cells.

// A four-pointed throwing star with a hole in the hub, radius r around (cx, cy).
void Star(cairo_t* cr, double cx, double cy, double r, Rgb steel) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  for (int i = 0; i < 4; ++i) {
    double a = i * kPi / 2;
    double tx = std::cos(a) * r, ty = std::sin(a) * r;
    double bx = std::cos(a + kPi / 4) * r * 0.30, by = std::sin(a + kPi / 4) * r * 0.30;
    if (i == 0) cairo_move_to(cr, tx, ty); else cairo_line_to(cr, tx, ty);
    cairo_line_to(cr, bx, by);
  }
  cairo_close_path(cr);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, 0, 0, r * 0.12, 0, -2 * kPi);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  uiart::FillRadialPreserve(cr, steel, -r * 0.3, -r * 0.35, r * 1.2, 0.45, 0.55);
  uiart::Outline(cr, steel, std::max(2.0, r * 0.06), 0.3);
  // A bright bevel along one edge of each blade.
  Set(cr, Tint(steel, 0.6));
  cairo_set_line_width(cr, std::max(1.0, r * 0.035));
  for (int i = 0; i < 4; ++i) {
    double a = i * kPi / 2;
    cairo_move_to(cr, std::cos(a) * r * 0.82, std::sin(a) * r * 0.82);
    cairo_line_to(cr, std::cos(a + kPi / 4) * r * 0.34, std::sin(a + kPi / 4) * r * 0.34);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawKnife(cairo_t* cr) {
  const Rgb steel = Hex(0xb8c0c8), wood = Hex(0x6a4028), brass = Hex(0xc09040);
  // Blade pointing right, handle left, all along the middle row.
  cairo_move_to(cr, 36, 8);
  cairo_line_to(cr, 72, 9);
  cairo_curve_to(cr, 80, 10, 85, 12, 87, 13.5);
  cairo_curve_to(cr, 80, 17, 70, 19, 60, 19);
  cairo_line_to(cr, 36, 19);
  cairo_close_path(cr);
  uiart::FillShadedPreserve(cr, steel, 0, 8, 0, 19, 0.5, 0.6);
  uiart::Outline(cr, steel, 2.0, 0.32);
  Set(cr, Tint(steel, 0.7));
  cairo_set_line_width(cr, 1.5);
  cairo_move_to(cr, 38, 11);
  cairo_line_to(cr, 74, 11.5);
  cairo_stroke(cr);
  uiart::RoundRect(cr, 30, 4, 6, 19, 2);
  uiart::FillShadedPreserve(cr, brass, 0, 4, 0, 23);
  uiart::Outline(cr, brass, 2.0, 0.4);
  uiart::RoundRect(cr, 3, 8.5, 28, 10, 4);
  uiart::FillShadedPreserve(cr, wood, 0, 8, 0, 19);
  uiart::Outline(cr, wood, 2.0, 0.4);
  Set(cr, brass);
  cairo_arc(cr, 11, 13.5, 1.6, 0, 2 * kPi);
  cairo_arc(cr, 22, 13.5, 1.6, 0, 2 * kPi);
  cairo_fill(cr);
}

// A round token: a ring-edged disc with a sign, solid in the middle for the pixel test.
void DrawToken(cairo_t* cr, double size, Rgb disc, bool plus) {
  double c = size / 2, r = size / 2 - 2;
  cairo_arc(cr, c, c, r, 0, 2 * kPi);
  uiart::FillRadialPreserve(cr, disc, c - r * 0.35, c - r * 0.4, r * 1.3, 0.35, 0.6);
  uiart::Outline(cr, disc, 2.5, 0.35);
  cairo_arc(cr, c, c, r - 6, 0, 2 * kPi);
  Set(cr, Shade(disc, 0.7));
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
  // The sign, light with a dark rim.
  double arm = r * 0.52, half = r * 0.14;
  cairo_rectangle(cr, c - arm, c - half, 2 * arm, 2 * half);
  if (plus) cairo_rectangle(cr, c - half, c - arm, 2 * half, 2 * arm);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  Set(cr, Shade(disc, 0.35));
  cairo_set_line_width(cr, 3.0);
  cairo_stroke_preserve(cr);
  Set(cr, Hex(0xfaf4e0));
  cairo_fill(cr);
}

void Projectiles(gen::Pack& pack) {
  {
    uiart::Size s = StoredSize(800, 88, 27);
    gen::Canvas c(s.w, s.h);
    cairo_scale(c.cr(), s.w / 88.0, s.h / 27.0);
    DrawKnife(c.cr());
    Emit(pack, 800, c.PngKeyed());
  }
  {
    uiart::Size s = StoredSize(801, 56, 56);
    gen::Canvas c(s.w, s.h);
    cairo_scale(c.cr(), s.w / 56.0, s.h / 56.0);
    Star(c.cr(), 28, 28, 26, Hex(0xa8b0bc));
    Emit(pack, 801, c.PngAlpha());
  }
  const struct {
    int n;
    uint32_t disc;
    bool plus;
  } tokens[2] = {{967, 0xc43c30, false}, {968, 0x3c9a44, true}};
  for (const auto& t : tokens) {
    uiart::Size s = StoredSize(t.n, 58, 58);
    gen::Canvas c(s.w, s.h);
    cairo_scale(c.cr(), s.w / 58.0, s.h / 58.0);
    DrawToken(c.cr(), 58, Hex(t.disc), t.plus);
    Emit(pack, t.n, c.PngAlpha());
  }
}
QUORVEL_GEN_SECTION("projectiles and tokens", Projectiles);

}  // namespace

// The shuriken star is shared with the panel's counter icon.
namespace uiart {
void DrawThrowingStar(cairo_t* cr, double cx, double cy, double r, Rgb steel) { Star(cr, cx, cy, r, steel); }
}  // namespace uiart
