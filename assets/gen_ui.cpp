// The pop-up icons shown in the middle of the play area at a hotspot, and the small marks
// of the things in the rooms. Many of them turn or pulse, so they are round in spirit:
// nothing that matters sits in the corners.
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

// The turning ring over every pop-up: an open middle (the icon shows through), a soft
// golden band and eight sparks, so the turn is visible.
void Halo(gen::Pack& pack) {
  Pic p(500, 196, 196);
  cairo_t* cr = p.cr();
  // The radii below are measured from the middle of the 196 square, so the outer radius of 96
  // leaves 2 pixels free on every side while the ring turns.
  const double c = 98;
  // The stops run from radius 62 to 96, so an offset t lies at 62 + 34 * t: 0.35 is about 74, 0.55
  // about 81 and 0.75 about 87. The alpha is zero at both ends, so the band fades out inwards and
  // outwards with no hard edge.
  cairo_pattern_t* g = cairo_pattern_create_radial(c, c, 62, c, c, 96);
  cairo_pattern_add_color_stop_rgba(g, 0.0, 1.0, 0.85, 0.35, 0.0);
  cairo_pattern_add_color_stop_rgba(g, 0.35, 1.0, 0.86, 0.40, 0.55);
  cairo_pattern_add_color_stop_rgba(g, 0.55, 1.0, 0.93, 0.65, 0.75);
  cairo_pattern_add_color_stop_rgba(g, 0.75, 1.0, 0.80, 0.30, 0.40);
  cairo_pattern_add_color_stop_rgba(g, 1.0, 1.0, 0.70, 0.20, 0.0);
  cairo_arc(cr, c, c, 96, 0, 2 * kPi);
  // The inner circle runs the other way round, so under cairo's default winding rule the two
  // circles cancel inside radius 62 and the middle stays unpainted.
  cairo_arc_negative(cr, c, c, 62, 2 * kPi, 0);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // A thin bright line along the band's middle.
  cairo_arc(cr, c, c, 80, 0, 2 * kPi);
  cairo_set_source_rgba(cr, 1.0, 0.96, 0.80, 0.8);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  // Sparks: four large, four small, alternating.
  for (int i = 0; i < 8; ++i) {
    // Even steps fall on the axes and get the large size, odd steps fall on the diagonals and get
    // the small one. For i = 1 the angle is 45 degrees and the spark sits at about (154.6, 154.6).
    double a = i * kPi / 4, r = i % 2 ? 5.0 : 9.0;
    double x = c + std::cos(a) * 80, y = c + std::sin(a) * 80;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Turning by the spark's own angle makes its long axis point away from the ring's centre. The
    // farthest tip is at 80 + 9 = 89, still inside the band.
    cairo_rotate(cr, a);
    cairo_move_to(cr, -r, 0);
    cairo_line_to(cr, 0, -r * 0.32);
    cairo_line_to(cr, r, 0);
    cairo_line_to(cr, 0, r * 0.32);
    cairo_close_path(cr);
    // The second diamond joins the same path and runs in the same direction as the first, so their
    // overlap is filled too. One fill for both also keeps the translucent colour from being laid
    // twice where they cross.
    cairo_move_to(cr, 0, -r * 0.9);
    cairo_line_to(cr, r * 0.22, 0);
    cairo_line_to(cr, 0, r * 0.9);
    cairo_line_to(cr, -r * 0.22, 0);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1.0, 0.98, 0.88, 0.95);
    cairo_fill(cr);
    // Drops this spark's shift and turn; without it the next spark would be placed relative to
    // this one.
    cairo_restore(cr);
  }
  Emit(pack, 500, p.canvas.PngAlpha());
}
QUORVEL_GEN_SECTION("halo", Halo);

// A golden medallion set with a red stone: what a stash of score or time holds.
void DrawMedallion(cairo_t* cr, double c, double r) {
  const Rgb gold = Hex(0xd8a83a), ruby = Hex(0xc0283a);
  cairo_arc(cr, c, c, r, 0, 2 * kPi);
  // The light is centred up and to the left of the middle, as it is on the stone further down, so
  // both seem lit from one side. The fill keeps the circle as the current path, which the outline
  // after it needs.
  uiart::FillRadialPreserve(cr, gold, c - r * 0.4, c - r * 0.45, r * 1.5, 0.45, 0.6);
  uiart::Outline(cr, gold, 3.0, 0.4);
  // Beaded rim.
  Set(cr, Tint(gold, 0.45));
  // Beads every 15 degrees. Filling inside the loop empties the path each time; otherwise cairo
  // would join one bead to the next with a line and the fill would take in the area between.
  for (int i = 0; i < 24; ++i) {
    double a = i * kPi / 12;
    cairo_arc(cr, c + std::cos(a) * r * 0.84, c + std::sin(a) * r * 0.84, r * 0.045, 0, 2 * kPi);
    cairo_fill(cr);
  }
  cairo_arc(cr, c, c, r * 0.72, 0, 2 * kPi);
  Set(cr, Shade(gold, 0.55));
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
  // An eight-pointed star in relief.
  for (int i = 0; i < 16; ++i) {
    // Sixteen corners 22.5 degrees apart, starting straight up, alternate between an outer and an
    // inner radius, which gives eight points. With r = 55 these are 35.2 and 19.8, so the star
    // stays inside the engraved circle at 39.6.
    double a = i * kPi / 8 - kPi / 2, rr = i % 2 ? r * 0.36 : r * 0.64;
    double x = c + std::cos(a) * rr, y = c + std::sin(a) * rr;
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  uiart::FillShadedPreserve(cr, Tint(gold, 0.1), c - r, c - r, c + r, c + r, 0.4, 0.7);
  uiart::Outline(cr, gold, 2.0, 0.45);
  // The stone.
  cairo_arc(cr, c, c, r * 0.26, 0, 2 * kPi);
  uiart::FillRadialPreserve(cr, ruby, c - r * 0.09, c - r * 0.1, r * 0.34, 0.5, 0.5);
  uiart::Outline(cr, ruby, 2.0, 0.35);
  // A small white glint, up and left of the centre like the light on the stone, and painted last
  // so that it lies on top.
  cairo_arc(cr, c - r * 0.08, c - r * 0.09, r * 0.07, 0, 2 * kPi);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  cairo_fill(cr);
}

// Paints the full stash and the empty one as two separate pictures. The inner block ends the life
// of the first picture before the second one takes the same name.
void StashIcons(gen::Pack& pack) {
  {
    Pic p(501, 120, 120);
    DrawMedallion(p.cr(), 60, 55);
    Emit(pack, 501, p.canvas.PngAlpha());
  }
  // An empty stash: a round cobweb, grey and dusty.
  Pic p(892, 204, 204);
  cairo_t* cr = p.cr();
  const double c = 102, r = 96;
  cairo_arc(cr, c, c, r, 0, 2 * kPi);
  cairo_pattern_t* g = cairo_pattern_create_radial(c, c, 10, c, c, r);
  // Both stops are partly transparent, so the room still shows faintly through the web's backing,
  // while the rim and the threads are opaque.
  cairo_pattern_add_color_stop_rgba(g, 0, 0.30, 0.30, 0.34, 0.85);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.16, 0.16, 0.20, 0.85);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  Set(cr, Hex(0x55555e));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  Set(cr, Hex(0xd8d8dc));
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // With an odd number no spoke lies straight opposite another, so the web has no full diameters
  // and looks less regular. The 0.2 added to the angles tilts it off the axes, and the rings must
  // use the same offset to meet the spokes.
  const int spokes = 11;
  for (int i = 0; i < spokes; ++i) {
    double a = i * 2 * kPi / spokes + 0.2;
    cairo_move_to(cr, c, c);
    cairo_line_to(cr, c + std::cos(a) * (r - 6), c + std::sin(a) * (r - 6));
  }
  cairo_stroke(cr);
  // Cairo reads the line width when it strokes, so the spokes have to be stroked before the
  // thinner width for the rings is set.
  cairo_set_line_width(cr, 1.8);
  // The rings lie 14 apart, the last at 84, so the spokes, which end at 90, reach a little past
  // it.
  for (int ring = 1; ring <= 6; ++ring) {
    double rr = ring * 14.0;
    for (int i = 0; i < spokes; ++i) {
      double a0 = i * 2 * kPi / spokes + 0.2, a1 = (i + 1) * 2 * kPi / spokes + 0.2;
      double x0 = c + std::cos(a0) * rr, y0 = c + std::sin(a0) * rr;
      double x1 = c + std::cos(a1) * rr, y1 = c + std::sin(a1) * rr;
      // Both control points of a thread sit at the same place, halfway between two spokes and at
      // 0.82 of the ring's radius, which makes the thread hang inwards. On the outermost ring it
      // leaves the spokes at 84 and dips to about 72 in between.
      double am = (a0 + a1) / 2, sag = rr * 0.82;
      cairo_move_to(cr, x0, y0);
      cairo_curve_to(cr, c + std::cos(am) * sag, c + std::sin(am) * sag, c + std::cos(am) * sag,
                     c + std::sin(am) * sag, x1, y1);
    }
  }
  cairo_stroke(cr);
  Emit(pack, 892, p.canvas.PngAlpha());
}
QUORVEL_GEN_SECTION("stash icons", StashIcons);

// The door pop-up: a green sign with an open doorway and an arrow going in. Black-keyed.
void DoorIcons(gen::Pack& pack) {
  {
    Pic p(866, 90, 90);
    cairo_t* cr = p.cr();
    const Rgb sign = Hex(0x2f7a48);
    uiart::RoundRect(cr, 4, 4, 82, 82, 16);
    uiart::FillShadedPreserve(cr, sign, 0, 4, 0, 86, 0.25, 0.65);
    uiart::Outline(cr, sign, 3.0, 0.35);
    // Door frame with the door swung open.
    const Rgb frame = Hex(0xf2ead0);
    // The opening spans x 26 to 60 and y 18 to 72. The door leaf below shares its right edge, so
    // the two must be moved together.
    cairo_rectangle(cr, 26, 18, 34, 54);
    Set(cr, Hex(0x183a24));
    cairo_fill_preserve(cr);
    Set(cr, frame);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_move_to(cr, 60, 18);
    // The free edge of the leaf is 6 lower than the hinge edge at both top and bottom, which makes
    // the door look swung towards the viewer.
    cairo_line_to(cr, 72, 24);
    cairo_line_to(cr, 72, 78);
    cairo_line_to(cr, 60, 72);
    cairo_close_path(cr);
    uiart::FillShadedPreserve(cr, Hex(0xc89a58), 60, 0, 72, 0);
    uiart::Outline(cr, Hex(0xc89a58), 2.0, 0.4);
    // Arrow into the doorway.
    cairo_move_to(cr, 14, 41);
    // The shaft starts left of the frame and the tip ends at (46, 46), inside the opening. The
    // arrow is painted after the frame because it crosses the left post.
    cairo_line_to(cr, 32, 41);
    cairo_line_to(cr, 32, 33);
    cairo_line_to(cr, 46, 46);
    cairo_line_to(cr, 32, 59);
    cairo_line_to(cr, 32, 51);
    cairo_line_to(cr, 14, 51);
    cairo_close_path(cr);
    Set(cr, Hex(0xffd860));
    cairo_fill_preserve(cr);
    uiart::Outline(cr, Hex(0xffd860), 2.0, 0.4);
    // This sign is written keyed, while the locked one below is written with alpha, so the two
    // pictures of the pair are not stored the same way.
    Emit(pack, 866, p.canvas.PngKeyed());
  }
  // Locked: a red disc with a padlock.
  Pic p(885, 92, 92);
  cairo_t* cr = p.cr();
  const Rgb red = Hex(0xb8302a), steel = Hex(0xd0d4da), brass = Hex(0xd8a83a);
  cairo_arc(cr, 46, 46, 42, 0, 2 * kPi);
  uiart::FillRadialPreserve(cr, red, 34, 30, 60, 0.3, 0.6);
  uiart::Outline(cr, red, 3.0, 0.35);
  // Shackle.
  cairo_move_to(cr, 33, 46);
  cairo_line_to(cr, 33, 33);
  // With y pointing down, the sweep from pi to 2 pi passes over the top, from (33, 33) to (59,
  // 33). The legs go down to 46, below the top of the body at 43, so the body has to be painted
  // afterwards to hide their ends.
  cairo_arc(cr, 46, 33, 13, kPi, 2 * kPi);
  cairo_line_to(cr, 59, 46);
  uiart::StrokeOutlined(cr, Shade(steel, 0.35), 9, steel, 5.5);
  // Body and keyhole.
  uiart::RoundRect(cr, 25, 43, 42, 32, 5);
  uiart::FillShadedPreserve(cr, brass, 0, 43, 0, 75, 0.4, 0.6);
  uiart::Outline(cr, brass, 2.5, 0.38);
  cairo_arc(cr, 46, 55, 4.5, 0, 2 * kPi);
  // Starting a new subpath adds the flared slot to the round hole without a joining line. Both run
  // the same way round, so the part where they overlap is filled and not cut out.
  cairo_move_to(cr, 43.5, 57);
  cairo_line_to(cr, 48.5, 57);
  cairo_line_to(cr, 50, 68);
  cairo_line_to(cr, 42, 68);
  cairo_close_path(cr);
  Set(cr, Hex(0x3a2410));
  cairo_fill(cr);
  Emit(pack, 885, p.canvas.PngAlpha());
}
QUORVEL_GEN_SECTION("door icons", DoorIcons);

// The first-aid kit: a white case with a red cross and a handle.
void Medkit(gen::Pack& pack) {
  Pic p(869, 126, 88);
  cairo_t* cr = p.cr();
  const Rgb shell = Hex(0xeeeae0), red = Hex(0xd0302a), handle = Hex(0x606670);
  cairo_move_to(cr, 46, 20);
  cairo_line_to(cr, 46, 10);
  // Each quarter arc begins where the line before it ends, at (46, 10) and (74, 4), so the handle
  // is one unbroken stroke. Its feet reach y = 20, and the case, which starts at 18 and is painted
  // later, covers them.
  cairo_arc(cr, 52, 10, 6, kPi, 1.5 * kPi);
  cairo_line_to(cr, 74, 4);
  cairo_arc(cr, 74, 10, 6, 1.5 * kPi, 2 * kPi);
  cairo_line_to(cr, 80, 20);
  uiart::StrokeOutlined(cr, Shade(handle, 0.5), 8, handle, 4.5);
  uiart::RoundRect(cr, 6, 18, 114, 64, 10);
  uiart::FillShadedPreserve(cr, shell, 0, 18, 0, 82, 0.5, 0.78);
  uiart::Outline(cr, shell, 3.0, 0.45);
  // Seam of the lid.
  Set(cr, Shade(shell, 0.7));
  cairo_set_line_width(cr, 2);
  cairo_move_to(cr, 9, 32);
  cairo_line_to(cr, 117, 32);
  cairo_stroke(cr);
  // Cross.
  cairo_rectangle(cr, 53, 38, 20, 40);
  cairo_rectangle(cr, 43, 48, 40, 20);
  // The two bars overlap in a 20 by 20 square. The winding rule fills it, whereas the even-odd
  // rule would leave a hole in the middle of the cross.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  uiart::FillShadedPreserve(cr, red, 0, 38, 0, 78, 0.3, 0.7);
  uiart::Outline(cr, red, 2.0, 0.4);
  Emit(pack, 869, p.canvas.PngAlpha());
}
QUORVEL_GEN_SECTION("medkit", Medkit);

// A floppy disk, square: dark blue with a steel shutter and a paper label.
void DrawFloppy(cairo_t* cr, Rgb body, bool locked) {
  // The coordinates are fixed for a 48 by 48 picture. The top right corner is cut off at a slant
  // and the two lower corners are rounded by quarter arcs of radius 3.
  cairo_move_to(cr, 4, 6);
  cairo_line_to(cr, 38, 6);
  cairo_line_to(cr, 44, 12);
  cairo_line_to(cr, 44, 42);
  cairo_arc(cr, 41, 42, 3, 0, kPi / 2);
  cairo_line_to(cr, 7, 45);
  cairo_arc(cr, 7, 42, 3, kPi / 2, kPi);
  cairo_line_to(cr, 4, 6);
  cairo_close_path(cr);
  uiart::FillShadedPreserve(cr, body, 0, 6, 44, 45, 0.3, 0.65);
  uiart::Outline(cr, body, 2.0, 0.35);
  // The flag changes the shutter, the label and its lines to duller tones, but not the case, whose
  // colour comes from the caller. A greyed disk therefore needs both a grey body and the flag.
  const Rgb steel = locked ? Hex(0x9a9aa0) : Hex(0xc4cad2);
  cairo_rectangle(cr, 13, 6, 20, 13);
  uiart::FillShadedPreserve(cr, steel, 13, 0, 33, 0, 0.4, 0.7);
  uiart::Outline(cr, steel, 1.6, 0.45);
  cairo_rectangle(cr, 26, 8, 4, 9);
  Set(cr, Shade(body, 0.5));
  cairo_fill(cr);
  cairo_rectangle(cr, 10, 25, 28, 17);
  Set(cr, locked ? Hex(0xb0aca4) : Hex(0xf4eedc));
  cairo_fill_preserve(cr);
  uiart::Outline(cr, Hex(0xf4eedc), 1.4, 0.5);
  Set(cr, locked ? Hex(0x807c78) : Hex(0xc85040));
  cairo_set_line_width(cr, 1.6);
  for (double y : {30.0, 34.5, 39.0}) {
    cairo_move_to(cr, 13, y);
    cairo_line_to(cr, 35, y);
  }
  cairo_stroke(cr);
}

// Both pictures share one disk drawing, so a change to its shape shows in the two of them alike.
void Floppies(gen::Pack& pack) {
  {
    Pic p(874, 48, 48);
    DrawFloppy(p.cr(), Hex(0x2c4a9a), false);
    Emit(pack, 874, p.canvas.PngAlpha());
  }
  // Still needed: a greyed disk behind a red "no" sign.
  Pic p(891, 48, 48);
  cairo_t* cr = p.cr();
  DrawFloppy(cr, Hex(0x5a5e6a), true);
  cairo_arc(cr, 24, 25, 17, 0, 2 * kPi);
  // The bar's ends lie on the circle at 225 and 45 degrees, about (12, 13) and (36, 37), so it
  // runs from upper left to lower right. It shares the circle's path so that ring and bar are
  // stroked together.
  cairo_move_to(cr, 24 + 17 * std::cos(kPi * 1.25), 25 + 17 * std::sin(kPi * 1.25));
  cairo_line_to(cr, 24 + 17 * std::cos(kPi * 0.25), 25 + 17 * std::sin(kPi * 0.25));
  uiart::StrokeOutlined(cr, Hex(0x5a0c08), 7.5, Hex(0xe0342a), 4.5);
  Emit(pack, 891, p.canvas.PngAlpha());
}
QUORVEL_GEN_SECTION("floppies", Floppies);

// The shuriken picture shared by the panel's counter (alpha) and the pop-up (black-keyed):
// every pixel is either fully clear and black or fully solid and not black.
void Shurikens(gen::Pack& pack) {
  {
    Pic p(802, 142, 138);
    uiart::DrawThrowingStar(p.cr(), 71, 69, 66, Hex(0xa8b0bc));
    Emit(pack, 802, p.canvas.PngKeyed());
  }
  // The pack in the room: two stars, one behind the other.
  Pic p(878, 42, 42);
  cairo_t* cr = p.cr();
  cairo_save(cr);
  // Shift, turn and shift back make the turn happen about the picture's centre (21, 21) and not
  // about its corner. The star given at (23, 23) therefore ends up at about (21, 23.8), straight
  // below the centre, and is itself turned by 45 degrees against the front one.
  cairo_translate(cr, 21, 21);
  cairo_rotate(cr, kPi / 4);
  cairo_translate(cr, -21, -21);
  uiart::DrawThrowingStar(cr, 23, 23, 17, Shade(Hex(0xa8b0bc), 0.8));
  // The front star must be placed without the turn, so the state is restored before it is drawn.
  cairo_restore(cr);
  uiart::DrawThrowingStar(cr, 19, 19, 17, Hex(0xb4bcc8));
  Emit(pack, 878, p.canvas.PngAlpha());
}
QUORVEL_GEN_SECTION("shurikens", Shurikens);

// Special bonus: a golden sunburst around a blue jewel.
void SpecialBonus(gen::Pack& pack) {
  Pic p(909, 130, 130);
  cairo_t* cr = p.cr();
  const double c = 65;
  const Rgb gold = Hex(0xe8b834), jewel = Hex(0x3468d0);
  for (int i = 0; i < 24; ++i) {
    // Twenty-four corners, 15 degrees apart, alternate between 61 and 44 to form twelve rays. The
    // disc painted next has radius 34, so it stays clear of the notches between the rays.
    double a = i * kPi / 12, rr = i % 2 ? 44 : 61;
    double x = c + std::cos(a) * rr, y = c + std::sin(a) * rr;
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  uiart::FillRadialPreserve(cr, gold, c - 14, c - 16, 70, 0.45, 0.6);
  uiart::Outline(cr, gold, 2.5, 0.42);
  cairo_arc(cr, c, c, 34, 0, 2 * kPi);
  uiart::FillRadialPreserve(cr, Tint(gold, 0.15), c - 10, c - 12, 44, 0.4, 0.7);
  uiart::Outline(cr, gold, 2.0, 0.45);
  // Faceted jewel: an octagon with a bright table.
  for (int i = 0; i < 8; ++i) {
    // The extra 22.5 degrees puts flat sides, not corners, at the top, bottom, left and right. The
    // bright table further down uses the same angles at half the radius, so its sides run parallel
    // to these.
    double a = i * kPi / 4 + kPi / 8;
    double x = c + std::cos(a) * 24, y = c + std::sin(a) * 24;
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  uiart::FillRadialPreserve(cr, jewel, c - 8, c - 9, 30, 0.35, 0.5);
  uiart::Outline(cr, jewel, 2.0, 0.35);
  for (int i = 0; i < 8; ++i) {
    double a = i * kPi / 4 + kPi / 8;
    double x = c + std::cos(a) * 12, y = c + std::sin(a) * 12;
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  Set(cr, Tint(jewel, 0.45));
  cairo_fill_preserve(cr);
  Set(cr, Shade(jewel, 0.6));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_arc(cr, c - 5, c - 6, 3, 0, 2 * kPi);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_fill(cr);
  Emit(pack, 909, p.canvas.PngAlpha());
}
QUORVEL_GEN_SECTION("special bonus", SpecialBonus);

// The item of the orb puzzles: an upright teal crystal in a bronze ring.
void Item(gen::Pack& pack) {
  Pic p(919, 83, 89);
  cairo_t* cr = p.cr();
  // Half of 83 and half of 89: the sides are odd, so the true centre lies in the middle of a
  // pixel.
  const double cx = 41.5, cy = 44.5;
  const Rgb bronze = Hex(0xa87a3c), crystal = Hex(0x2cb0a8);
  cairo_arc(cr, cx, cy, 38, 0, 2 * kPi);
  // The reversed inner circle leaves the ring open between the crystal and the band, which is 38 -
  // 31 = 7 wide.
  cairo_arc_negative(cr, cx, cy, 31, 2 * kPi, 0);
  uiart::FillShadedPreserve(cr, bronze, cx - 38, cy - 38, cx + 38, cy + 38, 0.4, 0.6);
  uiart::Outline(cr, bronze, 2.0, 0.4);
  // The tips reach 34 up and 35 down, past the ring's inner radius of 31, so the crystal overlaps
  // the band and must be painted after it.
  cairo_move_to(cr, cx, cy - 34);
  cairo_line_to(cr, cx + 16, cy - 12);
  cairo_line_to(cr, cx + 12, cy + 22);
  cairo_line_to(cr, cx, cy + 35);
  cairo_line_to(cr, cx - 12, cy + 22);
  cairo_line_to(cr, cx - 16, cy - 12);
  cairo_close_path(cr);
  uiart::FillShadedPreserve(cr, crystal, cx - 16, cy - 34, cx + 16, cy + 35, 0.45, 0.55);
  uiart::Outline(cr, crystal, 2.5, 0.3);
  // Facet lines and a glint.
  Set(cr, Tint(crystal, 0.55));
  cairo_set_line_width(cr, 1.6);
  cairo_move_to(cr, cx, cy - 34);
  // The facet lines meet at a point slightly left of and above the centre, (38.5, 36.5), which
  // makes the crystal look turned a little. Moving that point means changing it in each of the
  // lines that use it.
  cairo_line_to(cr, cx - 3, cy - 8);
  cairo_line_to(cr, cx, cy + 35);
  cairo_move_to(cr, cx - 16, cy - 12);
  cairo_line_to(cr, cx - 3, cy - 8);
  cairo_line_to(cr, cx + 16, cy - 12);
  cairo_move_to(cr, cx - 3, cy - 8);
  cairo_line_to(cr, cx + 12, cy + 22);
  cairo_stroke(cr);
  cairo_move_to(cr, cx - 8, cy - 14);
  cairo_line_to(cr, cx - 5, cy - 24);
  cairo_line_to(cr, cx - 3, cy - 14);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  cairo_fill(cr);
  Emit(pack, 919, p.canvas.PngAlpha());
}
QUORVEL_GEN_SECTION("item", Item);

// A golden key, lying flat. It is shown square (and at 44 by 40 and 22 by 20), so it is
// drawn a little squat.
void Key(gen::Pack& pack) {
  Pic p(922, 60, 54);
  cairo_t* cr = p.cr();
  const Rgb gold = Hex(0xe0b038);
  cairo_save(cr);
  // Cairo applies these to the points in reverse order: the key is first stretched along its own
  // length, then tilted 36 degrees with the bit end up, then moved to the picture's middle. The
  // far end of the shank, (26, 0), lands at about (55.7, 8.4), inside the 60 by 54 picture.
  cairo_translate(cr, 30, 27);
  cairo_rotate(cr, -kPi / 5);
  cairo_scale(cr, 1.22, 1.1);
  // Bow with a hole, shank and bit.
  cairo_arc(cr, -14, 0, 11, 0, 2 * kPi);
  // Without this, cairo would draw a line from the end of the outer circle to the start of the
  // hole, and the outline would show it.
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, -14, 0, 4.5, 2 * kPi, 0);
  cairo_rectangle(cr, -4, -3.5, 30, 7);
  // The teeth start at y = 3, half a unit inside the shank, which ends at 3.5, so no gap can open
  // between them.
  cairo_rectangle(cr, 14, 3, 5, 8);
  cairo_rectangle(cr, 21, 3, 5, 11);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // The path keeps the position it was built with, since it is not part of the saved state.
  // Restoring before painting means the shading points are given in picture coordinates and the
  // outline is not stretched with the key.
  cairo_restore(cr);
  uiart::FillShadedPreserve(cr, gold, 4, 2, 56, 52, 0.45, 0.6);
  uiart::Outline(cr, gold, 2.5, 0.38);
  Emit(pack, 922, p.canvas.PngAlpha());
}
QUORVEL_GEN_SECTION("key", Key);

// A round-topped shield: steel rim, blue field, a golden star.
void Shield(gen::Pack& pack) {
  Pic p(930, 200, 220);
  cairo_t* cr = p.cr();
  const Rgb steel = Hex(0xb8c0cc), field = Hex(0x2c56a8), gold = Hex(0xe8c040);
  // Adds a closed shield shape to the current path without painting it, so the path must be used
  // up before the next call. The left half mirrors the right about x = 100, and a change to one
  // side needs the matching change on the other.
  auto outline = [&](double inset) {
    cairo_move_to(cr, 100, 8 + inset);
    cairo_curve_to(cr, 130, 22 + inset, 160, 26 + inset, 190 - inset, 24 + inset);
    // The lower tip moves up by 1.4 times the inset, because a plain shift would leave the rim
    // thinner at a point than along the sides. An inset of 16 puts it at 212 - 22.4 = 189.6.
    cairo_curve_to(cr, 192 - inset, 110, 170 - inset, 170, 100, 212 - inset * 1.4);
    cairo_curve_to(cr, 30 + inset, 170, 8 + inset, 110, 10 + inset, 24 + inset);
    cairo_curve_to(cr, 40, 26 + inset, 70, 22 + inset, 100, 8 + inset);
    cairo_close_path(cr);
  };
  outline(0);
  uiart::FillShadedPreserve(cr, steel, 10, 10, 190, 210, 0.5, 0.6);
  uiart::Outline(cr, steel, 4.0, 0.4);
  // The smaller shape is laid over the steel one, and what remains uncovered around it is the rim.
  outline(16);
  uiart::FillShadedPreserve(cr, field, 30, 30, 170, 200, 0.3, 0.6);
  uiart::Outline(cr, field, 3.0, 0.4);
  for (int i = 0; i < 10; ++i) {
    // Ten corners 36 degrees apart, starting straight up at (100, 48), alternate between 52 and 22
    // to give a five-pointed star.
    double a = i * kPi / 5 - kPi / 2, rr = i % 2 ? 22 : 52;
    double x = 100 + std::cos(a) * rr, y = 100 + std::sin(a) * rr;
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  uiart::FillShadedPreserve(cr, gold, 60, 50, 140, 150, 0.45, 0.65);
  uiart::Outline(cr, gold, 3.0, 0.4);
  Emit(pack, 930, p.canvas.PngAlpha());
}
QUORVEL_GEN_SECTION("shield", Shield);

// Terminal pop-ups: a small monitor, lit green with a tick when it can be switched on, dark
// with a red cross when not.
void DrawTerminal(cairo_t* cr, bool on) {
  const Rgb casing = Hex(0xb8b2a2), glass = on ? Hex(0x1c6a3a) : Hex(0x2a2e34);
  // Stand.
  cairo_move_to(cr, 44, 82);
  // The stand's top, at 82, lies just behind the casing's lower edge at 84, so the stand is
  // painted first and no seam shows.
  cairo_line_to(cr, 66, 82);
  cairo_line_to(cr, 74, 96);
  cairo_line_to(cr, 36, 96);
  cairo_close_path(cr);
  uiart::FillShadedPreserve(cr, Shade(casing, 0.85), 0, 82, 0, 96);
  uiart::Outline(cr, casing, 2.0, 0.4);
  uiart::RoundRect(cr, 10, 14, 90, 70, 10);
  uiart::FillShadedPreserve(cr, casing, 0, 14, 0, 84, 0.4, 0.7);
  uiart::Outline(cr, casing, 3.0, 0.4);
  uiart::RoundRect(cr, 20, 23, 70, 50, 6);
  // Lit glass is shaded outwards from a point near its middle, dark glass from top to bottom.
  // Either way the screen shape must stay the current path, because the shared outline below uses
  // it.
  if (on) {
    uiart::FillRadialPreserve(cr, glass, 45, 40, 50, 0.3, 0.6);
  } else {
    uiart::FillShadedPreserve(cr, glass, 0, 23, 0, 73, 0.15, 0.7);
  }
  uiart::Outline(cr, glass, 2.0, 0.4);
  if (on) {
    // Lines of text and a tick.
    Set(cr, Hex(0x8cf0a0));
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 27, 32);
    cairo_line_to(cr, 58, 32);
    cairo_move_to(cr, 27, 40);
    cairo_line_to(cr, 48, 40);
    // The text lines are stroked before the tick is added, since one stroke has one width and the
    // tick needs 6 where the text has 2.5.
    cairo_stroke(cr);
    cairo_move_to(cr, 54, 56);
    cairo_line_to(cr, 62, 64);
    cairo_line_to(cr, 80, 42);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
  } else {
    Set(cr, Hex(0xe0342a));
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 43, 35);
    cairo_line_to(cr, 67, 61);
    cairo_move_to(cr, 67, 35);
    cairo_line_to(cr, 43, 61);
    cairo_stroke(cr);
  }
  // Power lamp.
  cairo_arc(cr, 90, 78, 2.6, 0, 2 * kPi);
  Set(cr, on ? Hex(0x60f080) : Hex(0x803028));
  cairo_fill(cr);
}

void Terminals(gen::Pack& pack) {
  for (int k = 0; k < 2; ++k) {
    int n = 992 + k;
    Pic p(n, 110, 110);
    // Picture 992 is the lit terminal and 993 the dark one.
    DrawTerminal(p.cr(), k == 0);
    Emit(pack, n, p.canvas.PngAlpha());
  }
}
QUORVEL_GEN_SECTION("terminals", Terminals);

// Plasma cells: a glass capsule with metal caps, empty or glowing violet.
void DrawCell(cairo_t* cr, bool charged) {
  const Rgb metal = Hex(0x9aa2ae);
  // This capsule shape is the path for both branches, and each of them fills and outlines it
  // before drawing its own detail.
  uiart::RoundRect(cr, 14, 9, 22, 33, 5);
  if (charged) {
    cairo_pattern_t* g = cairo_pattern_create_radial(25, 25, 2, 25, 25, 20);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.98, 0.90, 1.0);
    cairo_pattern_add_color_stop_rgb(g, 0.45, 0.72, 0.40, 0.98);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.36, 0.14, 0.62);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    uiart::Outline(cr, Hex(0x7840c0), 2.0, 0.45);
    // A spark in the middle.
    Set(cr, Hex(0xfff4ff));
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, 22, 16);
    cairo_line_to(cr, 27, 23);
    cairo_line_to(cr, 22, 28);
    cairo_line_to(cr, 28, 35);
    cairo_stroke(cr);
  } else {
    Set(cr, Hex(0x30343c));
    cairo_fill_preserve(cr);
    uiart::Outline(cr, Hex(0x70747c), 2.0, 0.6);
    // A faint upright strip near the left side serves as a reflection, so the empty capsule still
    // reads as glass.
    cairo_rectangle(cr, 17, 12, 3, 26);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_fill(cr);
  }
  // The caps cover y 4 to 11 and 40 to 47, while the capsule runs from 9 to 42. They overlap it by
  // 2 at each end and are painted afterwards to hide its rounded ends.
  for (double y : {4.0, 40.0}) {
    uiart::RoundRect(cr, 11, y, 28, 7, 2.5);
    uiart::FillShadedPreserve(cr, metal, 11, 0, 39, 0, 0.45, 0.6);
    uiart::Outline(cr, metal, 1.8, 0.4);
  }
  uiart::RoundRect(cr, 20, 1, 10, 4, 1.5);
  uiart::FlatFillOutline(cr, metal, 1.4);
}

void PlasmaCells(gen::Pack& pack) {
  for (int k = 0; k < 2; ++k) {
    int n = 996 + k;
    Pic p(n, 50, 50);
    // Here the first number, 996, is the empty cell and 997 the charged one, the reverse of the
    // terminals, where the lit picture comes first.
    DrawCell(p.cr(), k == 1);
    Emit(pack, n, p.canvas.PngAlpha());
  }
}
QUORVEL_GEN_SECTION("plasma cells", PlasmaCells);

// "enter or leave", three short coloured lines in the panel's corner.
void EnterOrLeave(gen::Pack& pack) {
  Pic p(872, 100, 60);
  cairo_t* cr = p.cr();
  uiart::TextStyle st;
  st.bold = true;
  st.align = uiart::Align::kCentre;
  st.maxStretch = 1.1;
  st.maxTrackEm = 0.1;
  cairo_set_source_rgb(cr, 0.98, 0.86, 0.30);
  uiart::FitText(cr, "enter", 4, 1, 92, 19, st);
  cairo_set_source_rgb(cr, 0.80, 0.80, 0.86);
  // A copy, so that turning off bold for the middle word leaves the shared style bold for the last
  // one.
  uiart::TextStyle small = st;
  small.bold = false;
  uiart::FitText(cr, "or", 30, 22, 40, 14, small);
  cairo_set_source_rgb(cr, 0.98, 0.60, 0.28);
  uiart::FitText(cr, "leave", 4, 39, 92, 19, st);
  Emit(pack, 872, p.canvas.PngKeyed());
}
QUORVEL_GEN_SECTION("enter or leave", EnterOrLeave);

}  // namespace
