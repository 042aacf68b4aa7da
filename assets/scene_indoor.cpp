// Rooms inside buildings: the old house, the offices, the archive and the laboratory wing,
// each with its own wall, floor and furniture, varied room by room.
#include <algorithm>
#include <string>
#include <vector>

#include "scene.h"

namespace scene {

namespace {

enum Wing { kHouse, kOffice, kArchive, kLab };

// The tests run in order, so the last return takes what is left: rooms 22 to 67 are offices, 68 to
// 147 the archive, and 148 upwards the laboratory.
Wing WingOf(int room) {
  if (room <= 21) return kHouse;
  if (room <= 67) return kOffice;
  if (room >= 148) return kLab;
  return kArchive;
}

// Holds daytime colours. The night look is applied with p.C at the moment of drawing, so derived
// shades should be made from these values first.
struct Interior {
  Wing wing;
  Rgb wall, wallLow, trim, floor, floorLine, wood;
  bool stripes;
  bool panelled;
};

// Draws the room's colours from the shared generator before anything else is painted. Lamps, pipes
// and furniture go on from the same sequence, so one draw more or less here changes the rest of
// the room. No draw may depend on day or night, or the two pictures would no longer match.
Interior InteriorOf(const Paint& p) {
  gen::Rng& r = *p.rng;
  Interior in{};
  in.wing = WingOf(p.plan->room);
  switch (in.wing) {
    case kHouse: {
      const uint32_t walls[] = {0xc9b48a, 0xa8b08a, 0xc49a82, 0x9fb0b4, 0xc8a86a, 0xb4a0b8};
      // The upper bound is the last index of the table, so a colour added to the table needs a
      // higher bound as well. The same holds for the other tables here.
      in.wall = Hex(walls[r.Between(0, 5)]);
      in.wallLow = Hex(0x7a5636);
      in.trim = Hex(0x5e3e26);
      in.floor = Hex(r.Between(0, 1) ? 0x8a5e38 : 0x9a6c40);
      in.floorLine = Hex(0x5e3e22);
      in.wood = Hex(0x7c4e2c);
      // A draw of 0 leaves the stripes out, while 1 and 2 keep them. The office panelling below
      // works the other way round and needs a 0.
      in.stripes = r.Between(0, 2) != 0;
      in.panelled = true;
      break;
    }
    case kOffice: {
      const uint32_t walls[] = {0xc8c6b4, 0xb4c0b4, 0xbcc4cc, 0xd0c0a0, 0xb8b0c4, 0xc4ccb8};
      in.wall = Hex(walls[r.Between(0, 5)]);
      in.wallLow = Shade(in.wall, 0.80);
      in.trim = Hex(0x6a6a70);
      const uint32_t floors[] = {0x6a7078, 0x7a6a58, 0x5e6a66, 0x8a7c66};
      in.floor = Hex(floors[r.Between(0, 3)]);
      in.floorLine = Shade(in.floor, 0.75);
      in.wood = Hex(0x9a7450);
      in.stripes = false;
      in.panelled = r.Between(0, 2) == 0;
      break;
    }
    case kArchive: {
      const uint32_t walls[] = {0x8e6e50, 0x7e6a4e, 0x946a48, 0x6e6a52, 0x8a7458};
      in.wall = Hex(walls[r.Between(0, 4)]);
      in.wallLow = Hex(0x5a3e2a);
      in.trim = Hex(0x42301e);
      const uint32_t floors[] = {0x7a2e2a, 0x2e4a5a, 0x4a5a32, 0x6a4a2a};
      in.floor = Hex(floors[r.Between(0, 3)]);
      in.floorLine = Shade(in.floor, 0.7);
      in.wood = Hex(0x6a4228);
      in.stripes = r.Between(0, 1) == 0;
      in.panelled = true;
      break;
    }
    case kLab: {
      const uint32_t walls[] = {0x9aa8b4, 0xa4b0ac, 0x8c9cac, 0xb0b4bc};
      in.wall = Hex(walls[r.Between(0, 3)]);
      in.wallLow = Shade(in.wall, 0.72);
      in.trim = Hex(0x4a5260);
      in.floor = Hex(r.Between(0, 1) ? 0x5a626c : 0x6c7478);
      in.floorLine = Shade(in.floor, 0.78);
      in.wood = Hex(0x8a8e96);
      in.stripes = false;
      in.panelled = false;
      break;
    }
  }
  return in;
}

// Strokes the current path and clears it, which makes it the usual partner of FillV and FillH,
// since those leave the path standing.
void Stroke(cairo_t* cr, Rgb c, double w) {
  Src(cr, c);
  cairo_set_line_width(cr, w);
  cairo_stroke(cr);
}

// ---- walls and floor -----------------------------------------------------------------------

void Walls(Paint& p, const Interior& in) {
  cairo_t* cr = p.cr;
  const double foot = kIndoorWallFoot;
  // The wall is brightest at 0.45 of its height, about y 252, and darkens strongly towards the
  // ceiling and slightly towards the floor.
  FillRectStops(cr, 0, 0, kW, foot,
                {{0, p.C(Shade(in.wall, 0.70))}, {0.12, p.C(Shade(in.wall, 0.86))}, {0.45, p.C(in.wall)},
                 {1, p.C(Shade(in.wall, 0.88))}});
  if (in.stripes) {
    Src(cr, p.C(Shade(in.wall, 0.93)));
    // The stripes are 20 wide and start every 48. They are gathered into one path and filled
    // together, running down to the wall foot because the lower wall is painted over them later.
    for (double x = 0; x < kW; x += 48) {
      cairo_rectangle(cr, x, 40, 20, foot - 40);
    }
    cairo_fill(cr);
  }
  if (in.wing == kLab) {  // metal wall panels
    Src(cr, p.C(Shade(in.wall, 0.80)));
    cairo_set_line_width(cr, 2);
    for (double x = 128; x < kW; x += 128) {
      cairo_move_to(cr, x, 40);
      cairo_line_to(cr, x, foot);
    }
    cairo_move_to(cr, 0, 250);
    cairo_line_to(cr, kW, 250);
    cairo_stroke(cr);
    Src(cr, p.C(Tint(in.wall, 0.18)));
    for (double x = 130; x < kW; x += 128) {
      cairo_move_to(cr, x, 40);
      cairo_line_to(cr, x, foot);
    }
    cairo_stroke(cr);
  }
  // Ceiling band and cornice
  cairo_rectangle(cr, 0, 0, kW, 30);
  FillV(cr, 0, 30, p.C(Shade(in.wall, 0.45)), p.C(Shade(in.wall, 0.62)));
  // FillV leaves the ceiling band in the path; without clearing it, the band would be painted
  // again with the cornice's gradient.
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 30, kW, 12);
  FillV(cr, 30, 42, p.C(Tint(in.trim, 0.35)), p.C(in.trim));
  cairo_new_path(cr);
  // Lower wall
  double low = in.panelled ? 400 : 470;
  // The lower wall begins at 400 in panelled rooms and at 470 in the others, and hides the lower
  // ends of stripes and seams.
  cairo_rectangle(cr, 0, low, kW, foot - low);
  FillV(cr, low, foot, p.C(in.wallLow), p.C(Shade(in.wallLow, 0.8)));
  cairo_new_path(cr);
  if (in.panelled) {
    Src(cr, p.C(Shade(in.wallLow, 0.72)));
    cairo_set_line_width(cr, 2);
    // Panels 84 wide at a pitch of 104 leave strips of 20 between them. With the lower wall
    // starting at 400, each runs from 422 to 534.
    for (double x = 14; x < kW; x += 104) {
      cairo_rectangle(cr, x, low + 22, 84, foot - low - 48);
    }
    cairo_stroke(cr);
    Src(cr, p.C(Tint(in.wallLow, 0.15)));
    // The light edge follows the right and bottom sides, 2 further right and down than the dark
    // outline, as if the panel caught light there.
    for (double x = 16; x < kW; x += 104) {
      cairo_move_to(cr, x + 84, low + 24);
      cairo_line_to(cr, x + 84, foot - 24);
      cairo_line_to(cr, x, foot - 24);
    }
    cairo_stroke(cr);
  }
  // Rail
  cairo_rectangle(cr, 0, low - 8, kW, 10);
  FillV(cr, low - 8, low + 2, p.C(Tint(in.trim, 0.3)), p.C(in.trim));
  cairo_new_path(cr);
}

void Floor(Paint& p, const Interior& in) {
  cairo_t* cr = p.cr;
  const double foot = kIndoorWallFoot;
  // Skirting board
  cairo_rectangle(cr, 0, foot - 14, kW, 14);
  FillV(cr, foot - 14, foot, p.C(Tint(in.trim, 0.2)), p.C(Shade(in.trim, 0.8)));
  cairo_new_path(cr);
  // Floor, lighter towards the front
  FillRectStops(cr, 0, foot, kW, kH - foot,
                {{0, p.C(Shade(in.floor, 0.70))}, {0.35, p.C(in.floor)}, {1, p.C(Tint(in.floor, 0.10))}});
  Src(cr, p.C(in.floorLine));
  cairo_set_line_width(cr, 1.5);
  // The rows grow deeper towards the viewer, 9, 11, 13 and then 15 high, which gives the floor its
  // depth. The first and last values are the floor's own edges, so only the middle three are drawn
  // as lines.
  const double rows[] = {foot, 569, 580, 593, kH};
  for (int i = 1; i < 4; ++i) {
    cairo_move_to(cr, 0, rows[i]);
    cairo_line_to(cr, kW, rows[i]);
  }
  cairo_stroke(cr);
  if (in.wing == kLab || in.wing == kOffice) {  // tiles in perspective
    // Starts and ends beyond the picture because the back end of each line is pulled towards the
    // middle at 512. A line with its front end at -80 meets the wall at about 2.9 and is therefore
    // visible.
    for (double x = -400; x < kW + 400; x += 80) {
      cairo_move_to(cr, 512 + (x - 512) * 0.86, foot);
      cairo_line_to(cr, 512 + (x - 512) * 1.0, kH);
    }
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  } else {  // staggered planks
    for (int i = 0; i < 4; ++i) {
      // Shifts the joints so that they do not line up from row to row: the four rows start at 0,
      // 83, 26 and 109.
      double off = (i % 2) * 70 + i * 13;
      for (double x = off; x < kW; x += 140) {
        cairo_move_to(cr, x, rows[i] + 1);
        cairo_line_to(cr, x, rows[i + 1] - 1);
      }
    }
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  // A soft band of reflected light where the figures walk.
  cairo_rectangle(cr, 0, 574, kW, 20);
  cairo_pattern_t* pat = cairo_pattern_create_linear(0, 574, 0, 594);
  cairo_pattern_add_color_stop_rgba(pat, 0, 1, 1, 1, 0);
  // White at a very low alpha, strongest in the middle at y 584 and gone at both edges, so the
  // band shows no border. Night halves it.
  cairo_pattern_add_color_stop_rgba(pat, 0.5, 1, 1, 1, p.look.night ? 0.03 : 0.06);
  cairo_pattern_add_color_stop_rgba(pat, 1, 1, 1, 1, 0);
  cairo_set_source(cr, pat);
  cairo_fill(cr);
  cairo_pattern_destroy(pat);
}

// Hanging lamps with their warm pool of light on the wall.
std::vector<Box> Lamps(Paint& p, const Interior& in) {
  cairo_t* cr = p.cr;
  gen::Rng& r = *p.rng;
  std::vector<Box> boxes;
  int n = r.Between(2, 3);
  double step = kW / double(n);
  for (int i = 0; i < n; ++i) {
    // Each lamp stays near the middle of its share of the width. With three lamps the shares are
    // about 341 wide, so even shifts of 60 towards each other leave 221 between centres, more than
    // the 124 a lamp's box takes.
    double x = step * (i + 0.5) + r.Uniform(-60, 60);
    double drop = r.Uniform(40, 90);
    // Covers the lamp and its cord but not its light, so that Furnish can still put things into
    // the lit part of the wall.
    boxes.push_back({x - 62, 42, x + 62, 42 + drop + 32});
    Rgb light = in.wing == kLab ? Hex(0xdff0ff) : Hex(0xffd89a);
    // Painted before the lamp, so that the lamp's dark parts stay crisp on top. The light bypasses
    // p.C and is stronger at night, when the wall around it is dark.
    GlowEllipse(cr, x, 40 + drop + 90, 260, 200, light, p.look.night ? 0.20 : 0.14);
    Src(cr, p.C(Hex(0x2e2a26)));
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, x, 42);
    cairo_line_to(cr, x, 42 + drop);
    cairo_stroke(cr);
    if (in.wing == kLab) {
      RoundRect(cr, x - 60, 42 + drop, 120, 12, 4);
      FillOutline(cr, p.C(Hex(0x707884)));
      cairo_rectangle(cr, x - 54, 52 + drop, 108, 5);
      Src(cr, Hex(0xf4fbff));
      cairo_fill(cr);
    } else {
      cairo_move_to(cr, x - 10, 42 + drop);
      cairo_line_to(cr, x + 10, 42 + drop);
      cairo_line_to(cr, x + 30, 42 + drop + 28);
      cairo_line_to(cr, x - 30, 42 + drop + 28);
      cairo_close_path(cr);
      FillVOutline(cr, 42 + drop, 70 + drop, p.C(Hex(0x8a6a3a)), p.C(Hex(0x5a4020)));
      cairo_new_path(cr);
      Src(cr, Hex(0xfff0c8));
      Ellipse(cr, x, 42 + drop + 29, 22, 4);
      cairo_fill(cr);
    }
  }
  return boxes;
}

// ---- furniture -----------------------------------------------------------------------------

void Bookcase(Paint& p, double x, double w, double top, const Interior& in) {
  cairo_t* cr = p.cr;
  gen::Rng& r = *p.rng;
  const double foot = kIndoorWallFoot + 4;
  cairo_rectangle(cr, x, top, w, foot - top);
  FillOutline(cr, p.C(in.wood));
  // Aims at shelves 62 apart, then spreads the height left over among them. A case 234 high has
  // 214 to share, which gives 3 shelves of about 71. It must be at least 82 high to get any shelf.
  int shelves = int((foot - top - 20) / 62);
  double sh = (foot - top - 20) / shelves;
  const uint32_t spines[] = {0x8a2e2a, 0x2e5a7a, 0x3a6a3a, 0xb08a3a, 0x5a3a6a, 0x9a6a4a, 0x2a4a4a};
  for (int s = 0; s < shelves; ++s) {
    double sy = top + 10 + s * sh;
    cairo_rectangle(cr, x + 8, sy, w - 16, sh - 8);
    Src(cr, p.C(Shade(in.wood, 0.5)));
    cairo_fill(cr);
    double bx = x + 10;
    // How many books fit depends on the width and on the draws themselves, so changing the case's
    // width or margins also changes what is drawn for the rest of the room.
    while (bx < x + w - 18) {
      double bw = r.Uniform(7, 15), bh = (sh - 8) * r.Uniform(0.62, 0.92);
      // Stops the row before a book that would run into the right side of the case, leaving a
      // small gap there.
      if (bx + bw > x + w - 10) break;
      Rgb c = Hex(spines[r.Between(0, 6)]);
      cairo_rectangle(cr, bx, sy + sh - 8 - bh, bw, bh);
      FillOutline(cr, p.C(c), 1.0, 0.6);
      bx += bw + 1;
      if (r.Between(0, 9) == 0) bx += r.Uniform(8, 20);
    }
  }
}

void Cabinet(Paint& p, double x, double w, double top, Rgb wood, bool drawers) {
  cairo_t* cr = p.cr;
  const double foot = kIndoorWallFoot + 6;
  cairo_rectangle(cr, x, top + 8, w, foot - top - 8);
  FillVOutline(cr, top, foot, p.C(wood), p.C(Shade(wood, 0.78)));
  cairo_new_path(cr);
  cairo_rectangle(cr, x - 5, top, w + 10, 10);
  FillOutline(cr, p.C(Tint(wood, 0.12)));
  double h = foot - top - 22;
  if (drawers) {
    // Drawers are about 42 high, with at least two. A sideboard with its top at 450 has 94 to
    // share and gets two of 47; a top at 470 leaves 74, and the minimum makes two of 37.
    int n = std::max(2, int(h / 42));
    for (int i = 0; i < n; ++i) {
      double dy = top + 16 + i * h / n;
      cairo_rectangle(cr, x + 7, dy, w - 14, h / n - 6);
      Stroke(cr, p.C(Shade(wood, 0.55)), 2);
      Src(cr, p.C(Hex(0xc8a860)));
      cairo_rectangle(cr, x + w / 2 - 9, dy + h / n / 2 - 5, 18, 4);
      cairo_fill(cr);
    }
  } else {
    for (int i = 0; i < 2; ++i) {
      cairo_rectangle(cr, x + 7 + i * (w - 14) / 2, top + 16, (w - 14) / 2 - 4, h - 4);
      Stroke(cr, p.C(Shade(wood, 0.55)), 2);
    }
    Src(cr, p.C(Hex(0xc8a860)));
    cairo_arc(cr, x + w / 2 - 8, top + 16 + h / 2, 3, 0, 2 * kPi);
    cairo_arc(cr, x + w / 2 + 6, top + 16 + h / 2, 3, 0, 2 * kPi);
    cairo_fill(cr);
  }
}

void Frame(Paint& p, double x, double y, double w, double h, int kind) {
  cairo_t* cr = p.cr;
  gen::Rng& r = *p.rng;
  cairo_rectangle(cr, x, y, w, h);
  FillOutline(cr, p.C(Hex(0xa0783a)));
  cairo_rectangle(cr, x + 7, y + 7, w - 14, h - 14);
  // The picture lies 7 inside the frame. The rectangle just laid down is still the current path,
  // and each kind below fills it as its background.
  double ix = x + 7, iy = y + 7, iw = w - 14, ih = h - 14;
  if (kind == 0) {  // a landscape
    FillV(cr, iy, iy + ih, p.C(Hex(0x9cc0d8)), p.C(Hex(0xe0dcc0)));
    cairo_new_path(cr);
    cairo_move_to(cr, ix, iy + ih * 0.7);
    double hx = r.Uniform(0.3, 0.7);
    cairo_curve_to(cr, ix + iw * hx * 0.5, iy + ih * 0.35, ix + iw * hx, iy + ih * 0.4, ix + iw, iy + ih * 0.62);
    cairo_line_to(cr, ix + iw, iy + ih);
    cairo_line_to(cr, ix, iy + ih);
    cairo_close_path(cr);
    Src(cr, p.C(Hex(0x6a8a4a)));
    cairo_fill(cr);
  } else if (kind == 1) {  // a still life
    Src(cr, p.C(Hex(0x3a3446)));
    cairo_fill(cr);
    Src(cr, p.C(Hex(0xc0603a)));
    cairo_arc(cr, ix + iw * 0.4, iy + ih * 0.62, std::min(iw, ih) * 0.18, 0, 2 * kPi);
    cairo_fill(cr);
    Src(cr, p.C(Hex(0xd8b048)));
    cairo_arc(cr, ix + iw * 0.62, iy + ih * 0.66, std::min(iw, ih) * 0.14, 0, 2 * kPi);
    cairo_fill(cr);
  } else {  // a plan or chart
    Src(cr, p.C(Hex(0xe8e4d4)));
    cairo_fill(cr);
    Src(cr, p.C(Hex(0x5a7a9a)));
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, ix + 6, iy + ih - 8);
    // Seven points in all, the start and six random heights, evenly spread over the width. A chart
    // therefore uses six draws, a landscape one and a still life none.
    for (int i = 1; i <= 6; ++i) cairo_line_to(cr, ix + 6 + i * (iw - 12) / 6, iy + 8 + r.Uniform(0, ih - 20));
    cairo_stroke(cr);
  }
}

void Plant(Paint& p, double x, double h) {
  cairo_t* cr = p.cr;
  const double foot = kIndoorWallFoot + 8;
  Rgb leaf = Hex(0x4e7a3a);
  for (int i = 0; i < 9; ++i) {
    // Fans nine leaves around straight up, 0.28 radians apart, so the outermost lean about 64
    // degrees to each side.
    double a = -kPi / 2 + (i - 4) * 0.28;
    // The remainder varies the length between 0.6 and 1.0 of h without a random draw: the first
    // five leaves get 0.6, 0.8, 1.0, 0.7 and 0.9.
    double len = h * (0.6 + 0.4 * ((i * 37) % 5) / 4.0);
    double ex = x + std::cos(a) * len * 0.55, ey = foot - 52 + std::sin(a) * len;
    cairo_move_to(cr, x, foot - 50);
    cairo_curve_to(cr, x + (ex - x) * 0.3 - 10, ey + 40, ex - 8, ey + 10, ex, ey);
    cairo_curve_to(cr, ex + 8, ey + 14, x + (ex - x) * 0.3 + 10, ey + 44, x, foot - 50);
    FillOutline(cr, p.C(i % 2 ? leaf : Tint(leaf, 0.15)), 1.5);
  }
  // The pot comes last because the leaves start 6 below its rim, and it has to cover their ends.
  cairo_move_to(cr, x - 26, foot - 56);
  cairo_line_to(cr, x + 26, foot - 56);
  cairo_line_to(cr, x + 19, foot);
  cairo_line_to(cr, x - 19, foot);
  cairo_close_path(cr);
  FillVOutline(cr, foot - 56, foot, p.C(Hex(0xb0603a)), p.C(Hex(0x804028)));
  cairo_new_path(cr);
}

// A desk with a monitor; `screen` says what the monitor shows.
void Desk(Paint& p, double x, double w, Rgb wood, int screen, const char* line1 = nullptr,
          const char* line2 = nullptr) {
  cairo_t* cr = p.cr;
  const double foot = kIndoorWallFoot + 8, top = foot - 112;
  cairo_rectangle(cr, x, top, w, 12);
  FillOutline(cr, p.C(Tint(wood, 0.1)));
  cairo_rectangle(cr, x + 8, top + 12, 14, foot - top - 12);
  FillOutline(cr, p.C(Shade(wood, 0.8)));
  cairo_rectangle(cr, x + w - 70, top + 12, 62, foot - top - 12);
  FillOutline(cr, p.C(Shade(wood, 0.85)));
  for (int i = 0; i < 3; ++i) {
    cairo_rectangle(cr, x + w - 64, top + 18 + i * 30, 50, 24);
    Stroke(cr, p.C(Shade(wood, 0.55)), 1.5);
  }
  // Monitor
  double mw = 128, mh = 92, mx = x + w * 0.42 - mw / 2, my = top - mh - 22;
  cairo_rectangle(cr, mx + mw / 2 - 8, my + mh, 16, 22);
  FillOutline(cr, p.C(Hex(0x4a4a50)));
  cairo_rectangle(cr, mx + mw / 2 - 28, top - 6, 56, 6);
  FillOutline(cr, p.C(Hex(0x4a4a50)));
  RoundRect(cr, mx, my, mw, mh, 6);
  FillOutline(cr, p.C(Hex(0x3a3c44)));
  double sx = mx + 8, sy = my + 8, sw = mw - 16, sh = mh - 16;
  cairo_rectangle(cr, sx, sy, sw, sh);
  // The text lines matter only for screen 2. Any other value shows bars, and the number merely
  // changes their pattern. Both kinds of screen skip p.C, so they shine at night.
  if (screen == 2) {  // a message of ours
    FillV(cr, sy, sy + sh, Hex(0x1e4a78), Hex(0x12325a));
    cairo_new_path(cr);
    Src(cr, Hex(0xf4f0c0));
    gen::SelectFont(cr, 18, true);
    for (int i = 0; i < 2; ++i) {
      const char* t = i == 0 ? line1 : line2;
      if (t == nullptr) continue;
      cairo_text_extents_t e;
      cairo_text_extents(cr, t, &e);
      // One line of text sits near the middle of the screen; with two, the baselines lie at 0.45
      // and 0.80 of its height.
      double base = line2 == nullptr ? 0.62 : (i == 0 ? 0.45 : 0.80);
      // Centres the visible letters. The bearing is the distance from the text origin to the first
      // ink, so leaving it out would shift the line sideways.
      cairo_move_to(cr, sx + (sw - e.width) / 2 - e.x_bearing, sy + sh * base);
      cairo_show_text(cr, t);
    }
    Glow(cr, sx + sw / 2, sy + sh / 2, 90, Hex(0x6aa0e0), 0.18);
  } else {
    FillV(cr, sy, sy + sh, Hex(0x2a5a4a), Hex(0x183a30));
    cairo_new_path(cr);
    Src(cr, Hex(0x8ae0b0), 0.85);
    cairo_set_line_width(cr, 3);
    double yy = sy + 12;
    for (int i = 0; i < 5; ++i) {
      cairo_move_to(cr, sx + 8, yy);
      // The remainder gives the five bars five different lengths, from 0.35 to 0.87 of the width.
      // Screen 1 starts with 0.74 and screen 3 with 0.87.
      cairo_line_to(cr, sx + 8 + (sw - 16) * (0.35 + 0.13 * ((i * 7 + screen * 3) % 5)), yy);
      yy += 12;
    }
    cairo_stroke(cr);
  }
  // Keyboard
  cairo_rectangle(cr, mx + 14, top - 6, 62, 6);
  FillOutline(cr, p.C(Hex(0xc8c8c0)), 1.0);
}

void FilingCabinet(Paint& p, double x, double w) {
  cairo_t* cr = p.cr;
  const double foot = kIndoorWallFoot + 6, top = foot - 150;
  Rgb steel = Hex(0x8a949a);
  cairo_rectangle(cr, x, top, w, foot - top);
  FillVOutline(cr, top, foot, p.C(Tint(steel, 0.15)), p.C(Shade(steel, 0.8)));
  cairo_new_path(cr);
  for (int i = 0; i < 3; ++i) {
    // Three drawers 40 high at a pitch of 47 end at 142, which fits the cabinet's height of 150.
    cairo_rectangle(cr, x + 6, top + 8 + i * 47, w - 12, 40);
    Stroke(cr, p.C(Shade(steel, 0.55)), 2);
    cairo_rectangle(cr, x + w / 2 - 12, top + 22 + i * 47, 24, 6);
    Src(cr, p.C(Hex(0x4a4e52)));
    cairo_fill(cr);
  }
}

void Clock(Paint& p, double x, double y) {
  cairo_t* cr = p.cr;
  // The rim's radius of 26 has to stay inside the box of 30 to each side that Furnish tests before
  // it hangs a clock.
  cairo_arc(cr, x, y, 26, 0, 2 * kPi);
  FillOutline(cr, p.C(Hex(0x6a4a2a)));
  cairo_arc(cr, x, y, 20, 0, 2 * kPi);
  FillOutline(cr, p.C(Hex(0xf0e8d0)), 1.5);
  Src(cr, p.C(Hex(0x2a2a2a)));
  cairo_set_line_width(cr, 2.5);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x, y - 14);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + 10, y + 4);
  cairo_stroke(cr);
}

// Laboratory: a glass tank or a tall instrument cabinet with lights.
void Instrument(Paint& p, double x, double w, bool tank) {
  cairo_t* cr = p.cr;
  const double foot = kIndoorWallFoot + 6;
  // The heights here, 220 for a tank and 250 for a cabinet, are repeated in Furnish when it
  // reserves the space. Change them in both places.
  if (tank) {
    double top = foot - 220;
    RoundRect(cr, x, top, w, foot - top, 16);
    Src(cr, p.C(Hex(0x8ab8c0)), 1);
    cairo_fill_preserve(cr);
    Stroke(cr, p.C(Hex(0x3a5058)), 2);
    cairo_rectangle(cr, x + 8, top + 60, w - 16, foot - top - 76);
    // The liquid and its bubbles are lit, so they skip p.C, while the glass, the lid and the base
    // darken at night.
    FillV(cr, top + 60, foot, Hex(0x7adcc8), Hex(0x2a8a7a));
    cairo_new_path(cr);
    for (int i = 0; i < 5; ++i) {
      Src(cr, Hex(0xd8fff4), 0.7);
      cairo_arc(cr, x + w * (0.3 + 0.1 * (i % 3)), top + 80 + i * 26, 3 + (i % 2), 0, 2 * kPi);
      cairo_fill(cr);
    }
    // Lid and base are a little wider than the glass and are painted over it, hiding its rounded
    // corners.
    cairo_rectangle(cr, x - 4, top - 6, w + 8, 14);
    FillOutline(cr, p.C(Hex(0x5a6268)));
    cairo_rectangle(cr, x - 4, foot - 18, w + 8, 18);
    FillOutline(cr, p.C(Hex(0x5a6268)));
    return;
  }
  double top = foot - 250;
  Rgb steel = Hex(0x6e7880);
  cairo_rectangle(cr, x, top, w, foot - top);
  FillVOutline(cr, top, foot, p.C(Tint(steel, 0.12)), p.C(Shade(steel, 0.75)));
  cairo_new_path(cr);
  cairo_rectangle(cr, x + 10, top + 14, w - 20, 50);
  FillOutline(cr, Hex(0x1a2a24));
  Src(cr, Hex(0x60e090));
  cairo_set_line_width(cr, 2);
  cairo_move_to(cr, x + 14, top + 44);
  // The remainder makes a zigzag that repeats every three points, at 50, 40 and 30 below the top,
  // so it stays inside the screen, which spans 14 to 64.
  for (int i = 1; i < 8; ++i) cairo_line_to(cr, x + 14 + i * (w - 28) / 7.0, top + 30 + ((i * 5) % 3) * 10);
  cairo_stroke(cr);
  // The colours follow from the cabinet's position, so neighbours differ without a random draw.
  // For x -47 the first light has remainder -3; adding 4 makes it index 1.
  const uint32_t leds[] = {0xff5a4a, 0x5aff7a, 0xffd04a, 0x5ac8ff};
  for (int i = 0; i < 8; ++i) {
    double lx = x + 16 + (i % 4) * (w - 32) / 3.0, ly = top + 86 + (i / 4) * 22;
    // A cabinet may start left of the picture: the colour index must not go negative.
    Src(cr, Hex(leds[((i * 3 + int(x)) % 4 + 4) % 4]));
    cairo_arc(cr, lx, ly, 4, 0, 2 * kPi);
    cairo_fill(cr);
  }
  for (int i = 0; i < 3; ++i) {
    cairo_arc(cr, x + w / 2, top + 150 + i * 28, 10, 0, 2 * kPi);
    FillOutline(cr, p.C(Hex(0x3a3e44)), 1.5);
  }
}

void Pipes(Paint& p, double y) {
  cairo_t* cr = p.cr;
  Rgb pipe = Hex(0x8a7a6a);
  for (int i = 0; i < 2; ++i) {
    double py = y + i * 20;
    cairo_rectangle(cr, 0, py, kW, 12);
    FillV(cr, py, py + 12, p.C(Tint(pipe, 0.3)), p.C(Shade(pipe, 0.6)));
    cairo_new_path(cr);
    // The second pipe's clamps start 90 further right, so they do not stand right under those of
    // the first.
    for (double x = 60 + i * 90; x < kW; x += 220) {
      cairo_rectangle(cr, x, py - 3, 10, 18);
      FillOutline(cr, p.C(Shade(pipe, 0.7)), 1.5);
    }
  }
}

// Something to search at a hidden place: a tall floor vase for stashes (the secrets are
// inside the vases), a cupboard or a console for the rest.
void HiddenObject(Paint& p, const Hidden& h, const Interior& in) {
  cairo_t* cr = p.cr;
  const double foot = kIndoorWallFoot + 10;
  if (h.stash) {
    double cx = h.x + 18;
    double top = std::max(double(h.y) - 25, 300.0);
    // The table top is 44 below the place and the vase starts 14 above it, so a vase on a table is
    // 58 high. Lower places get a vase standing on the floor.
    if (h.y < 380) {  // on a little table: a smaller vase at the place
      cairo_rectangle(cr, cx - 40, h.y + 44, 80, 10);
      FillOutline(cr, p.C(in.wood));
      cairo_rectangle(cr, cx - 34, h.y + 54, 8, foot - h.y - 54);
      cairo_rectangle(cr, cx + 26, h.y + 54, 8, foot - h.y - 54);
      FillOutline(cr, p.C(Shade(in.wood, 0.8)));
      top = h.y - 14;
    }
    double bottom = h.y < 380 ? h.y + 44 : foot;
    // The body is at most 34 from the middle to the side. A place at y 400 gives a vase 195 high
    // that reaches this limit, while one of 58 on a table gets about 16.
    double hgt = bottom - top, r = std::min(34.0, hgt * 0.28);
    const uint32_t glaze[] = {0x3a6a9a, 0x9a4a3a, 0x4a7a5a, 0xb08a3a};
    // The glaze depends on the place alone, so it is the same by day and night and uses no draw.
    // The sum of the coordinates must not be negative, or the index would be too.
    Rgb c = Hex(glaze[(h.x + h.y) % 4]);
    cairo_move_to(cr, cx - r * 0.45, top);
    cairo_line_to(cr, cx + r * 0.45, top);
    cairo_curve_to(cr, cx + r * 0.4, top + hgt * 0.2, cx + r * 1.3, top + hgt * 0.35, cx + r, top + hgt * 0.7);
    cairo_curve_to(cr, cx + r * 0.8, top + hgt * 0.9, cx + r * 0.5, bottom, cx + r * 0.4, bottom);
    cairo_line_to(cr, cx - r * 0.4, bottom);
    cairo_curve_to(cr, cx - r * 0.5, bottom, cx - r * 0.8, top + hgt * 0.9, cx - r, top + hgt * 0.7);
    cairo_curve_to(cr, cx - r * 1.3, top + hgt * 0.35, cx - r * 0.4, top + hgt * 0.2, cx - r * 0.45, top);
    cairo_close_path(cr);
    // FillH keeps the outline for the stroke that follows. Light on the left and dark on the right
    // make the vase look round.
    FillH(cr, cx - r, cx + r, p.C(Tint(c, 0.25)), p.C(Shade(c, 0.6)));
    Stroke(cr, p.C(Shade(c, 0.4)), 2);
    Src(cr, p.C(Tint(c, 0.45)));
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, cx - r * 0.95, top + hgt * 0.5);
    cairo_curve_to(cr, cx - r * 0.3, top + hgt * 0.56, cx + r * 0.3, top + hgt * 0.56, cx + r * 0.95, top + hgt * 0.5);
    cairo_stroke(cr);
    Src(cr, Hex(0xffffff), 0.25);
    Ellipse(cr, cx - r * 0.45, top + hgt * 0.42, r * 0.16, hgt * 0.12);
    cairo_fill(cr);
    return;
  }
  double cx = h.x - 45;
  // Everything hidden in the laboratory that is not a stash gets an instrument, and so does a
  // quest point in any other wing. The instrument has a fixed height and ignores h.y.
  if (in.wing == kLab || h.what == kHideQuest) {
    Instrument(p, cx - 50, 100, false);
    return;
  }
  // The limit of 470 keeps the cupboard at least 96 high, however low the hidden place lies.
  Cabinet(p, cx - 60, 120, std::min(double(h.y) + 20, 470.0), Shade(in.wood, 1.1), true);
}

struct Piece {
  double w;
  int kind;
};

// Lines the wall with furniture, left to right, keeping doors, marks and hidden places free.
void Furnish(Paint& p, const Interior& in, const std::vector<Box>& lamps) {
  gen::Rng& r = *p.rng;
  // Starts with the boxes handed in, so furniture and pictures keep clear of lamps and windows
  // too, and grows with each piece that is put up.
  std::vector<Box> placed = lamps;
  double x = r.Uniform(10, 60);
  while (x < kW - 40) {
    int kind = r.Between(0, 9);
    double w = 0;
    // Turns the draw of 0 to 9 into the wing's own mix. In the house 0 to 3 give a bookcase, 4 and
    // 5 a sideboard, 6 and 7 a plant, and 8 and 9 a gap.
    switch (in.wing) {
      case kHouse: kind = kind < 4 ? 0 : kind < 6 ? 1 : kind < 8 ? 3 : 9; break;
      case kOffice: kind = kind < 4 ? 4 : kind < 6 ? 5 : kind < 8 ? 3 : 9; break;
      case kArchive: kind = kind < 6 ? 0 : kind < 7 ? 1 : kind < 8 ? 3 : 9; break;
      case kLab: kind = kind < 3 ? 6 : kind < 6 ? 7 : kind < 7 ? 5 : kind < 8 ? 4 : 9; break;
    }
    switch (kind) {
      case 0: w = r.Uniform(110, 160); break;   // bookcase
      case 1: w = r.Uniform(120, 170); break;   // sideboard
      case 3: w = 64; break;                    // plant
      case 4: w = r.Uniform(190, 230); break;   // desk
      case 5: w = 70; break;                    // filing cabinet
      case 6: w = r.Uniform(70, 90); break;     // tank
      case 7: w = r.Uniform(90, 120); break;    // instrument
      default: w = r.Uniform(40, 110); break;   // a gap
    }
    double top = 0;
    switch (kind) {
      // The bookcase is the one piece whose height varies, so its top is drawn here and handed on.
      case 0: top = kIndoorWallFoot - r.Uniform(230, 290); break;
      case 1: top = kIndoorWallFoot - 110; break;
      case 3: top = kIndoorWallFoot - 140; break;
      case 4: top = kIndoorWallFoot - 240; break;
      case 5: top = kIndoorWallFoot - 150; break;
      case 6: top = kIndoorWallFoot - 220; break;
      case 7: top = kIndoorWallFoot - 250; break;
      default: top = kIndoorWallFoot; break;
    }
    // The box goes down to the bottom edge, so a piece also counts as blocked by something that
    // stands lower on the same stretch of wall.
    Box box{x, top, x + w, double(kH)};
    double gap = r.Uniform(14, 60);
    // Drawn before the test below, so a refused piece uses up as many draws up to this point as
    // one that is put up.
    int look = r.Between(0, 3);
    bool roomy = true;
    for (const Box& q : placed) roomy = roomy && !q.Hits(box);
    if (kind != 9 && x + w < kW - 4 && roomy && p.Free(box)) {
      switch (kind) {
        case 0: Bookcase(p, x, w, top, in); break;
        case 1: Cabinet(p, x, w, top, in.wood, look % 2 == 0); break;
        case 3: Plant(p, x + 32, 150); break;
        case 4: Desk(p, x, w, in.wood, look % 2 == 0 ? 1 : 3); break;
        case 5: FilingCabinet(p, x, w); break;
        case 6: Instrument(p, x, w, true); break;
        case 7: Instrument(p, x, w, false); break;
        default: break;
      }
      placed.push_back(box);
      x += w + gap;
    } else {
      // Tries again a little further right with a new kind and width. Since x grows on both
      // branches, the loop comes to an end.
      x += 36;
    }
  }
  // Pictures and a clock on the free wall above.
  auto clear = [&](const Box& b) {
    if (!p.Free(b)) return false;
    for (const Box& q : placed)
      if (q.Hits({b.x0 - 12, b.y0 - 12, b.x1 + 12, b.y1 + 12})) return false;
    return true;
  };
  int pictures = in.wing == kLab ? 1 : r.Between(1, 3);
  // The bound falls with each picture hung. One wanted picture gets up to five tries, but if the
  // first succeeds the loop makes four passes.
  for (int i = 0; i < pictures + 4; ++i) {
    double w = r.Uniform(80, 140), h = w * 0.72, fx = r.Uniform(20, kW - 20 - w), fy = r.Uniform(130, 200);
    // Laboratory and office hang charts without drawing a number, because the test on the wing
    // comes first.
    int kind = in.wing == kLab || in.wing == kOffice ? 2 : r.Between(0, 2);
    Box b{fx, fy, fx + w, fy + h};
    // Passes after the last picture still draw a size and a place but hang nothing.
    if (pictures > 0 && clear(b)) {
      Frame(p, fx, fy, w, h, kind);
      placed.push_back(b);
      --pictures;
    }
  }
  if (in.wing != kLab && r.Between(0, 1) == 0) {
    double cx = r.Uniform(120, 900);
    Box b{cx - 30, 80, cx + 30, 140};
    if (clear(b)) Clock(p, cx, 110);
  }
}

// ---- doors, lifts and lamp plates ------------------------------------------------------------

void Lift(Paint& p, const Opening& o, const Interior& in) {
  cairo_t* cr = p.cr;
  // Uses the same centre and top as the span Paint::Free reserves for an opening, which is what
  // keeps furniture off the lift.
  double cx = o.x - 40.0, x0 = cx - 66, top = o.y - 150.0, foot = kIndoorWallFoot;
  Rgb steel = in.wing == kHouse ? Hex(0x8a7a5a) : Hex(0x9aa2aa);
  cairo_rectangle(cr, x0, top, 132, foot - top);
  FillOutline(cr, p.C(Shade(steel, 0.7)));
  // Indicator plate over the doors (a lamp may sit on it)
  RoundRect(cr, cx - 42, top + 8, 84, 36, 5);
  FillOutline(cr, p.C(Hex(0x2a2c30)));
  double dt = top + 52;
  for (int s = 0; s < 2; ++s) {
    cairo_rectangle(cr, cx - 56 + s * 56, dt, 56, foot - dt);
    // Each leaf has its own gradient from light to dark, so the two read as separate doors meeting
    // at cx.
    FillH(cr, cx - 56 + s * 56, cx + s * 56, p.C(Tint(steel, 0.25)), p.C(Shade(steel, 0.82)));
    Stroke(cr, p.C(Shade(steel, 0.5)), 2);
  }
  Src(cr, p.C(Shade(steel, 0.4)));
  cairo_rectangle(cr, cx - 1.5, dt, 3, foot - dt);
  cairo_fill(cr);
  // Call buttons beside the frame
  RoundRect(cr, x0 + 140, 420, 18, 40, 4);
  // The call buttons keep a fixed height between 420 and 460, wherever the lift's top lies.
  FillOutline(cr, p.C(Hex(0x6a6e74)), 1.5);
  Src(cr, Hex(0xffc860));
  cairo_arc(cr, x0 + 149, 432, 4, 0, 2 * kPi);
  cairo_arc(cr, x0 + 149, 448, 4, 0, 2 * kPi);
  cairo_fill(cr);
}

void Door(Paint& p, const Opening& o, const Interior& in) {
  double cx = o.x - 40.0, top = o.y - 130.0;
  Rgb wood = in.wing == kLab ? Hex(0x7a8a98) : in.wing == kOffice ? Hex(0x9a7048) : Shade(in.wood, 1.05);
  // The door reaches from 130 above its place to the foot of the wall, so its height follows from
  // o.y: a place at 430 gives a door 260 high.
  WoodDoor(p, cx - 55, top, 110, kIndoorWallFoot - top, wood);
  // A little light over the door
  cairo_t* cr = p.cr;
  Glow(cr, cx, top - 28, 50, Hex(0xffd890), p.look.night ? 0.35 : 0.22);
  RoundRect(cr, cx - 14, top - 34, 28, 14, 4);
  FillOutline(cr, p.C(Hex(0x5a5046)));
  Src(cr, Hex(0xfff0c0));
  cairo_rectangle(cr, cx - 10, top - 24, 20, 4);
  cairo_fill(cr);
}

}  // namespace

void LampPlate(Paint& p, int x, int y) {
  RoundRect(p.cr, x - 3, y - 3, 46, 26, 6);
  FillOutline(p.cr, p.C(Hex(0x2e3034)));
}

void LampPlates(Paint& p) {
  // These are the rooms and places PlanOf reserves for lamps. The plate, from 3 left and above to
  // 43 right and 23 below, fits inside the reserved box.
  const int plates[4][3] = {{14, 147, 329}, {39, 148, 329}, {117, 747, 326}, {123, 510, 341}};
  for (const auto& pl : plates)
    if (pl[0] == p.plan->room) LampPlate(p, pl[1], pl[2]);
}

void PaintSpecialIndoor(Paint& p);

void PaintIndoor(Paint& p) {
  // The order of the steps matters twice: later pieces cover earlier ones, and all of them draw
  // from one random sequence. Moving a step that draws numbers changes the look of the room even
  // where nothing overlaps.
  Interior in = InteriorOf(p);
  Walls(p, in);
  std::vector<Box> windows;
  if (p.plan->room == 11 || p.plan->room == 13) {
    // Tall windows onto the garden: the one indoor place that shows day and night.
    cairo_t* cr = p.cr;
    for (int i = 0; i < 2; ++i) {
      double wx = p.plan->room == 11 ? 300 + i * 300 : 250 + i * 380, wy = 110, ww = 150, wh = 230;
      // A window that would touch an opening, a hidden place or a calm box is left out, and the
      // other one is still tried.
      if (!p.Free({wx - 20, wy, wx + ww + 20, wy + wh})) continue;
      // Wider than the window itself, because the box also has to hold the curtains and the rod
      // above them.
      windows.push_back({wx - 40, wy - 26, wx + ww + 40, wy + wh + 20});
      cairo_rectangle(cr, wx - 10, wy - 10, ww + 20, wh + 20);
      FillOutline(cr, p.C(Hex(0xe8e0d0)));
      cairo_rectangle(cr, wx, wy, ww, wh);
      if (p.look.night) {
        FillV(cr, wy, wy + wh, Hex(0x10123a), Hex(0x2c2860));
        cairo_new_path(cr);
        Src(cr, Hex(0xf0eed8));
        cairo_arc(cr, wx + ww * 0.7, wy + 50, 16, 0, 2 * kPi);
        cairo_fill(cr);
        for (int s = 0; s < 8; ++s) {
          Src(cr, Hex(0xffffff), 0.7);
          // Places the stars by remainders instead of random draws, since they exist only by night
          // and would otherwise shift the night room against the day one. Across they reach at
          // most 123 of the 150.
          cairo_arc(cr, wx + 12 + (s * 53) % (int(ww) - 20), wy + 20 + (s * 37) % 120, 1.4, 0, 2 * kPi);
          cairo_fill(cr);
        }
      } else {
        FillV(cr, wy, wy + wh, Hex(0x7ab4e0), Hex(0xd4e8f0));
        cairo_new_path(cr);
      }
      // Distant treetops outside
      Src(cr, p.look.night ? Hex(0x1c2a2a) : Hex(0x5a8a4a));
      // The treetops rise 50, 78 and 64 above the sill in turn, and the outline is closed along
      // the bottom of the window.
      cairo_move_to(cr, wx, wy + wh);
      for (int k = 0; k <= 6; ++k)
        cairo_line_to(cr, wx + k * ww / 6, wy + wh - 50 - ((k * 29) % 3) * 14);
      cairo_line_to(cr, wx + ww, wy + wh);
      cairo_close_path(cr);
      cairo_fill(cr);
      Src(cr, p.C(Hex(0xe8e0d0)));
      // The bars come after sky and trees, so the view appears to lie behind them.
      cairo_rectangle(cr, wx + ww / 2 - 4, wy, 8, wh);
      cairo_rectangle(cr, wx, wy + wh * 0.45 - 4, ww, 8);
      cairo_fill(cr);
      // Curtains
      for (int s = 0; s < 2; ++s) {
        double cx0 = s == 0 ? wx - 30 : wx + ww + 2;
        cairo_rectangle(cr, cx0, wy - 20, 28, wh + 40);
        FillH(cr, cx0, cx0 + 28, p.C(Hex(0x9a3a3a)), p.C(Hex(0x6a2428)));
        Stroke(cr, p.C(Hex(0x4a1a1c)), 2);
      }
      cairo_rectangle(cr, wx - 40, wy - 26, ww + 80, 8);
      FillOutline(cr, p.C(Hex(0x6a4a2a)));
    }
  }
  std::vector<Box> lamps = Lamps(p, in);
  // Furnish takes a single list of boxes to avoid, so the windows travel along with the lamps.
  lamps.insert(lamps.end(), windows.begin(), windows.end());
  // The draw happens only in rooms 22 to 67, because the tests before it decide the others.
  // Reordering the condition would shift the numbers that Furnish gets.
  if (p.plan->room >= 148 || (p.plan->room >= 22 && p.plan->room <= 67 && p.rng->Between(0, 2) == 0))
    Pipes(p, 52);
  // The floor has to be there before the furniture, whose feet stand 4 to 10 below the line where
  // the wall ends.
  Floor(p, in);
  if (p.plan->room != 162 && p.plan->room != 27) Furnish(p, in, lamps);
  for (const Opening& o : p.plan->openings) {
    if (o.gate) Lift(p, o, in);
    else Door(p, o, in);
  }
  for (const Hidden& h : p.plan->hidden) {
    if ((p.plan->room == 22 || p.plan->room == 59) && h.what == kHideKey) continue;
    if (p.plan->room == 20) continue;  // its stash is in the game's vase
    HiddenObject(p, h, in);
  }
  // After the lifts and doors, so that a plate lies on top of the one it belongs to.
  LampPlates(p);
  if (p.plan->room == 20) {  // the stand the game's vase sits on
    cairo_t* cr = p.cr;
    // The stand is centred at x 54, and its top at 343 reaches just into the box that PlanOf keeps
    // calm for the vase.
    cairo_rectangle(cr, 26, 343, 56, 10);
    FillOutline(cr, p.C(Tint(in.wood, 0.15)));
    cairo_move_to(cr, 34, 353);
    cairo_line_to(cr, 74, 353);
    cairo_line_to(cr, 68, kIndoorWallFoot);
    cairo_line_to(cr, 40, kIndoorWallFoot);
    cairo_close_path(cr);
    FillH(cr, 34, 74, p.C(Tint(in.wood, 0.1)), p.C(Shade(in.wood, 0.7)));
    Stroke(cr, p.C(Shade(in.wood, 0.45)), 2);
    cairo_rectangle(cr, 28, kIndoorWallFoot - 4, 52, 12);
    FillOutline(cr, p.C(in.wood));
  }
  PaintSpecialIndoor(p);
  // Room 27's two desks (their monitors thank the player once a special bonus is found).
  if (p.plan->room == 27) {
    // Only the second picture shows the words. In the first one the screens are 1 and 3, and Desk
    // ignores the texts passed to it.
    bool thanks = p.variant == 1;
    Desk(p, 300, 220, in.wood, thanks ? 2 : 1, "thank you");
    Desk(p, 620, 220, in.wood, thanks ? 2 : 3, "for playing!");
    Plant(p, 920, 150);
    FilingCabinet(p, 200, 70);
  }
}

}  // namespace scene
