/*
 * Draws room scenery with cairo in three layers: path, fill and light helpers at the bottom, a
 * per-room plan gathered from the content tables, and outdoor pieces built on both. PlanOf turns
 * the tables into openings, hidden objects and boxes to keep calm, and Paint::Free later tests a
 * candidate box against that plan. Painters send daylight colours through the picture's look,
 * while lit things skip it. Some fill helpers keep the current path and others consume it, so the
 * order of calls matters throughout. Finished pictures leave through Emit.
 */
#include "scene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/catalogue.h"
#include "rooms/room_table.h"
#include "world/room_content.h"

namespace scene {

void Src(cairo_t* cr, Rgb c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A radius above half a side would make the corner arcs overlap, so it is capped: a 10 by 40 box
  // asked for radius 8 gets 5.
  r = std::min({r, w / 2, h / 2});
  // Without a new sub-path, cairo would draw a line from any current point to the first arc. The
  // arcs then run clockwise on screen, and cairo adds the straight sides between them.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
  cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // The scale applies only while the path is built. Restoring brings back the old matrix but keeps
  // the path, so a later stroke has even width all round. Both radii must be nonzero, because a
  // zero scale puts the cairo context into an error state.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
}

void FillOutline(cairo_t* cr, Rgb fill, double width, double outline) {
  Src(cr, fill);
  // The path has to survive the fill for the stroke to follow it. Half the stroke lies outside the
  // shape, so width 2 makes it 1 unit larger on each side.
  cairo_fill_preserve(cr);
  Src(cr, Shade(fill, outline));
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Beyond y0 and y1 the end colours simply continue. Since the path stays current, the caller must
// stroke it or clear it before starting another shape.
void FillV(cairo_t* cr, double y0, double y1, Rgb a, Rgb b) {
  cairo_pattern_t* pat = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(pat, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(pat, 1, b.r, b.g, b.b);
  cairo_set_source(cr, pat);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(pat);
}

void FillH(cairo_t* cr, double x0, double x1, Rgb a, Rgb b) {
  cairo_pattern_t* pat = cairo_pattern_create_linear(x0, 0, x1, 0);
  cairo_pattern_add_color_stop_rgb(pat, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(pat, 1, b.r, b.g, b.b);
  cairo_set_source(cr, pat);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(pat);
}

void FillVOutline(cairo_t* cr, double y0, double y1, Rgb a, Rgb b, double width) {
  FillV(cr, y0, y1, a, b);
  // One outline colour has to suit both ends of the gradient, so it is taken from their midpoint
  // and darkened to 55 percent.
  Src(cr, Shade(Mix(a, b, 0.5), 0.55));
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Consumes the path, unlike FillV. The arc is added to whatever path is current, so callers must
// arrive with an empty one or the old shape gets filled with light too.
void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double a) {
  cairo_pattern_t* pat = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(pat, 0, c.r, c.g, c.b, a);
  cairo_pattern_add_color_stop_rgba(pat, 0.4, c.r, c.g, c.b, a * 0.55);
  cairo_pattern_add_color_stop_rgba(pat, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, pat);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(pat);
}

void GlowEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb c, double a) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Draws a circle of radius ry stretched sideways: rx 90 and ry 30 give a scale of 3, so the
  // light reaches 90 across and 30 down. Neither radius may be zero.
  cairo_scale(cr, rx / ry, 1.0);
  Glow(cr, 0, 0, ry, c, a);
  cairo_restore(cr);
}

void FillRectStops(cairo_t* cr, double x, double y, double w, double h, const std::vector<Stop>& stops) {
  cairo_pattern_t* pat = cairo_pattern_create_linear(0, y, 0, y + h);
  for (const Stop& s : stops) cairo_pattern_add_color_stop_rgb(pat, s.at, s.c.r, s.c.g, s.c.b);
  cairo_set_source(cr, pat);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  cairo_pattern_destroy(pat);
}

Size Stored(int number, int w, int h) {
  const SpriteSpec* s = FindSprite(number);
  // Both catalogue sides must be positive, otherwise the whole fallback pair is used; the two
  // sources are never mixed.
  if (s != nullptr && s->width > 0 && s->height > 0) return {s->width, s->height};
  return {w, h};
}

void Emit(gen::Pack& pack, int number, std::vector<uint8_t> png) {
  // An unset or empty variable turns the dump off. The directory must already exist; if the file
  // can't be opened, the dump is skipped and the picture still goes into the pack. The dump comes
  // first because the bytes are moved away below.
  if (const char* dir = std::getenv("QUORVEL_GEN_DUMP"); dir != nullptr && *dir != '\0') {
    std::string path = std::string(dir) + "/" + std::to_string(number) + ".png";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(png.data(), 1, png.size(), f);
      std::fclose(f);
    }
  }
  pack.AddPicture(number, std::move(png));
}

// ------------------------------------------------------------------------------------------

namespace {

// The mark's left edge may lie anywhere from x0 to x1, so the box covers the full sweep plus a
// margin of 8. With x0 100, x1 200 and w 44 it runs from 92 to 252.
void AddMark(RoomPlan& plan, double x0, double x1, double y, double w, double h) {
  plan.clear.push_back({x0 - 8, y - 8, x1 + w + 8, y + h + 8});
}

}  // namespace

// The room number indexes ROOM_SCENES directly, so the caller must pass a valid one. Table rows
// are copied in table order.
RoomPlan PlanOf(int room) {
  RoomPlan plan;
  plan.room = room;
  const rooms::RoomScene& rs = rooms::ROOM_SCENES[room];
  plan.area = rs.area;
  plan.pair = rs.dayNightPair;
  // Table values count from 0 and picture numbers from 1001, so entry 5 becomes 1006. A negative
  // alternate means there is none and is stored as 0.
  plan.firstPicture = 1001 + rs.picture;
  plan.alternate = rs.alternate >= 0 ? 1001 + rs.alternate : 0;
  for (const content::Link& l : content::DOORS)
    if (l.room == room) plan.openings.push_back({int(l.x), int(l.y), false, int(l.target)});
  for (const content::Link& l : content::GATES)
    if (l.room == room) plan.openings.push_back({int(l.x), int(l.y), true, int(l.target)});

  auto hide = [&](int x, int y, bool stash, int what) { plan.hidden.push_back({x, y, stash, what}); };
  for (const content::Stash& s : content::FIXED_STASHES) {
    if (s.room != room) continue;
    // The split used for several tables below: a shown thing reserves a calm box, while one that
    // is not shown becomes a hidden entry needing an object.
    if (s.shown) AddMark(plan, s.x, s.x, s.y, 35, 35);
    else hide(s.x, s.y, true, kHideStash);
  }
  for (const content::CoinStash& s : content::COIN_STASHES)
    if (s.room == room) hide(s.x, s.y, true, kHideStash);
  for (const content::SpotPick& s : content::SPOT_PICKS)
    if (s.room == room)
      for (int i = 0; i < s.spotCount; ++i) hide(s.spotX[i], s.spotY[i], true, kHideStash);
  for (const content::Place& m : content::MEDKITS)
    if (m.room == room) AddMark(plan, m.xMin, m.xMax, m.y, 49, 34);
  for (const content::Place& m : content::SHURIKEN_PACKS)
    if (m.room == room) AddMark(plan, m.xMin, m.xMax, m.y, 43, 43);
  for (const content::Place& m : content::SHIELDS)
    if (m.room == room) AddMark(plan, m.xMin, m.xMax, m.y, 47, 52);
  for (const content::Place& m : content::SPECIAL_BONUSES) {
    if (m.room != room) continue;
    // A shown place reserves its whole x range, but a hidden one is recorded at xMin alone.
    if (m.shown) AddMark(plan, m.xMin, m.xMax, m.y, 44, 44);
    else hide(m.xMin, m.y, false, kHideBonus);
  }
  for (const content::Place& m : content::FLOPPIES) {
    if (m.room != room) continue;
    if (m.shown) AddMark(plan, m.xMin, m.xMax, m.y, 48, 48);
    else hide(m.xMin, m.y, false, kHideFloppy);
  }
  for (const content::Place& m : content::QUEST_FLOPPIES)
    if (m.room == room) hide(m.xMin, m.y, false, kHideFloppy);
  for (const content::Place& m : content::ITEMS)
    if (m.room == room) AddMark(plan, m.xMin, m.xMax, m.y, 55, 59);
  for (const content::Place& m : content::KEYS) {
    if (m.room != room) continue;
    if (m.shown) AddMark(plan, m.xMin, m.xMax, m.y, 44, 40);
    else hide(m.xMin, m.y, false, kHideKey);
  }
  for (const content::HiddenKey& k : content::HIDDEN_KEYS)
    if (k.room == room) hide(k.x, k.y, false, kHideKey);
  // The machine room and the helipad paint their quest points themselves.
  if (room != 162 && room != 143)
    for (const content::QuestPoint& q : content::QUEST_POINTS)
      if (q.room == room) hide(q.x, q.y, false, kHideQuest);
  // Door lamps drawn by the game.
  const int lamps[4][3] = {{14, 147, 329}, {39, 148, 329}, {117, 747, 326}, {123, 510, 341}};
  for (const auto& l : lamps)
    if (l[0] == room) plan.clear.push_back({l[1] - 10.0, l[2] - 10.0, l[1] + 50.0, l[2] + 30.0});
  if (room == 20) plan.clear.push_back({20, 270, 90, 352});  // the vase
  if (room == 22 || room == 59) plan.clear.push_back({330, 170, 700, 608});  // the orb wall
  if (room == 70) plan.clear.push_back({220, 460, 1010, 608});  // the skull niches
  if (room == 164) {  // the ventilation fans
    plan.clear.push_back({0, 110, 110, 210});
    plan.clear.push_back({920, 110, 1024, 210});
  }
  return plan;
}

// Boxes that merely touch still count as free, since Hits compares strictly. The plan pointer must
// be set.
bool Paint::Free(const Box& b) const {
  for (const Opening& o : plan->openings) {
    // A column 170 wide reaching down to the bottom of the play area, so nothing is placed in
    // front of the way in. An opening at (500, 400) blocks x 375 to 545 from y 250 down.
    Box span{o.x - 40.0 - 85, o.y - 150.0, o.x - 40.0 + 85, double(kH)};
    if (span.Hits(b)) return false;
  }
  for (const Box& c : plan->clear)
    if (c.Hits(b)) return false;
  for (const Hidden& h : plan->hidden) {
    // The column is 110 wide, but its centre depends on the kind: at x 300 a stash blocks 263 to
    // 373, any other kind 200 to 310.
    double cx = h.stash ? h.x + 18.0 : h.x - 45.0;
    Box spot{cx - 55, h.y - 30.0, cx + 55, double(kH)};
    if (spot.Hits(b)) return false;
  }
  return true;
}

// ------------------------------------------------------------------------------------------
// Outdoor pieces

void OutdoorSky(Paint& p, double horizon, const std::vector<Stop>& day) {
  cairo_t* cr = p.cr;
  if (!p.look.night) {
    FillRectStops(cr, 0, 0, kW, horizon, day);
    return;
  }
  // These colours are already night colours, so they go in directly; passing them through the look
  // would darken them twice. The day stops are ignored here.
  FillRectStops(cr, 0, 0, kW, horizon,
                {{0, Hex(0x0b0c24)}, {0.55, Hex(0x1c1c48)}, {1, Hex(0x3a2f63)}});
}

// Call it after OutdoorSky, whose fill would cover the stars.
void NightSky(Paint& p, double horizon, uint64_t seed) {
  if (!p.look.night) return;
  cairo_t* cr = p.cr;
  // A generator of its own leaves p.rng untouched. Drawing from the shared one only at night would
  // shift every later value and make the day and night pictures differ.
  gen::Rng r(seed);
  for (int i = 0; i < 70; ++i) {
    double x = r.Uniform(0, kW), y = r.Uniform(4, horizon - 30);
    double s = r.Uniform(0.8, 1.9);
    Src(cr, Hex(0xe8e6ff), r.Uniform(0.45, 0.95));
    cairo_arc(cr, x, y, s, 0, 2 * kPi);
    cairo_fill(cr);
  }
  // The moon's place follows the star draws in the same sequence, so changing the number of stars
  // or the draws per star also moves the moon.
  double mx = r.Uniform(120, 900), my = r.Uniform(50, 110);
  Glow(cr, mx, my, 90, Hex(0xb8bcf0), 0.25);
  Src(cr, Hex(0xf2f0dc));
  cairo_arc(cr, mx, my, 24, 0, 2 * kPi);
  cairo_fill(cr);
  Src(cr, Hex(0xd8d4bc));
  cairo_arc(cr, mx - 7, my - 5, 5, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_arc(cr, mx + 8, my + 7, 3.5, 0, 2 * kPi);
  cairo_fill(cr);
}

void Tree(Paint& p, double x, double base, double h, Rgb leaf, int kind) {
  cairo_t* cr = p.cr;
  Rgb bark = Hex(0x6a4a30);
  // Half the trunk's width at the foot: 12 for a height of 200, but 6 rather than 4.8 for a height
  // of 80. The trunk is drawn first so the foliage covers its top.
  double tw = std::max(6.0, h * 0.06);
  cairo_move_to(cr, x - tw, base);
  cairo_line_to(cr, x - tw * 0.6, base - h * 0.55);
  cairo_line_to(cr, x + tw * 0.6, base - h * 0.55);
  cairo_line_to(cr, x + tw, base);
  cairo_close_path(cr);
  FillOutline(cr, p.C(bark));
  if (kind == 1) {  // conifer: three stacked tiers
    for (int t = 0; t < 3; ++t) {
      // For h 100 the tiers span 100 to 60, 78 to 44 and 56 to 28 above the base, with half widths
      // 16, 23 and 30. Each is painted over the foot of the one above.
      double top = base - h + t * h * 0.22, bot = base - h * 0.28 - (2 - t) * h * 0.16;
      double w = h * (0.16 + t * 0.07);
      cairo_move_to(cr, x, top);
      cairo_line_to(cr, x + w, bot);
      cairo_line_to(cr, x - w, bot);
      cairo_close_path(cr);
      FillV(cr, top, bot, p.C(Tint(leaf, 0.12)), p.C(Shade(leaf, 0.72)));
      Src(cr, p.C(Shade(leaf, 0.45)));
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
    return;
  }
  // Kind 2 is tall and slim; the remaining kinds get a broad crown. The centre is set so that the
  // main lobe's top lies at height h.
  double rx = kind == 2 ? h * 0.16 : h * 0.32, ry = kind == 2 ? h * 0.42 : h * 0.30;
  double cy = base - h + ry;
  // Canopy as a cluster of round lobes with one outline.
  cairo_new_path(cr);
  const double lobes[6][3] = {{0, 0, 1.0}, {-0.55, 0.25, 0.62}, {0.55, 0.22, 0.66},
                              {-0.3, -0.45, 0.6}, {0.32, -0.4, 0.58}, {0, 0.5, 0.6}};
  // Each lobe is an x and y offset in crown radii, then a size factor. The sub-paths collect into
  // one path so they can be stroked and filled together.
  for (const auto& l : lobes) {
    cairo_new_sub_path(cr);
    cairo_save(cr);
    cairo_translate(cr, x + l[0] * rx, cy + l[1] * ry);
    cairo_scale(cr, rx * l[2], ry * l[2]);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
  }
  // With the winding rule, overlapping lobes that run the same way stay solid; even-odd would
  // punch holes where they cross.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // Outline first (wider), then the fill over it, so inner lobe edges stay hidden.
  Src(cr, p.C(Shade(leaf, 0.45)));
  cairo_set_line_width(cr, 4);
  cairo_stroke_preserve(cr);
  // The inner centre is shifted up and left, which puts the highlight on that side.
  cairo_pattern_t* pat = cairo_pattern_create_radial(x - rx * 0.35, cy - ry * 0.45, 0, x, cy, std::max(rx, ry) * 1.2);
  Rgb hi = p.C(Tint(leaf, 0.18)), mid = p.C(leaf), lo = p.C(Shade(leaf, 0.70));
  cairo_pattern_add_color_stop_rgb(pat, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(pat, 0.5, mid.r, mid.g, mid.b);
  cairo_pattern_add_color_stop_rgb(pat, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, pat);
  cairo_fill(cr);
  cairo_pattern_destroy(pat);
}

void WoodDoor(Paint& p, double x0, double y0, double w, double h, Rgb wood) {
  cairo_t* cr = p.cr;
  // Frame
  cairo_rectangle(cr, x0 - 9, y0 - 9, w + 18, h + 9);
  FillOutline(cr, p.C(Shade(wood, 0.72)));
  cairo_rectangle(cr, x0, y0, w, h);
  FillV(cr, y0, y0 + h, p.C(Tint(wood, 0.10)), p.C(Shade(wood, 0.82)));
  Src(cr, p.C(Shade(wood, 0.5)));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Four sunk panels
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) {
      // For w 104 each panel is 34 wide, starting 12 and 58 from the left edge, which leaves gaps
      // of 12 at both sides and between them. The width must exceed 36.
      double px = x0 + 12 + c * (w - 12) / 2, pw = (w - 36) / 2;
      double py = y0 + 14 + r * (h * 0.42), ph = h * 0.42 - 24;
      // The lower row takes the remaining height down to 20 above the foot, so it absorbs any
      // extra height of the door.
      if (r == 1) ph = h - (py - y0) - 20;
      cairo_rectangle(cr, px, py, pw, ph);
      Src(cr, p.C(Shade(wood, 0.86)));
      cairo_fill_preserve(cr);
      Src(cr, p.C(Shade(wood, 0.55)));
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      // A light line along the bottom and right edges, over the dark outline, makes the panel look
      // sunk.
      cairo_move_to(cr, px + 2, py + ph - 1);
      cairo_line_to(cr, px + pw - 1, py + ph - 1);
      cairo_line_to(cr, px + pw - 1, py + 2);
      Src(cr, p.C(Tint(wood, 0.25)));
      cairo_stroke(cr);
    }
  // Handle
  Src(cr, p.C(Hex(0xd8b45a)));
  cairo_arc(cr, x0 + w - 14, y0 + h * 0.52, 5, 0, 2 * kPi);
  cairo_fill_preserve(cr);
  Src(cr, p.C(Hex(0x6a5424)));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void Facade(Paint& p, const Opening& o, Rgb wall, Rgb roof, Rgb door, double groundY) {
  cairo_t* cr = p.cr;
  // Everything hangs from the opening's place: for y 400 the door top is at 270, the wall top at
  // 150 and the roof peak at 55.
  double cx = o.x - 40.0;
  double doorTop = o.y - 130.0;
  double w = 300, x0 = cx - w / 2;
  double top = doorTop - 120;
  // Wall with a soft side shade
  cairo_rectangle(cr, x0, top, w, groundY - top);
  FillH(cr, x0, x0 + w, p.C(Tint(wall, 0.08)), p.C(Shade(wall, 0.78)));
  Src(cr, p.C(Shade(wall, 0.5)));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Courses of stone or brick as quiet lines
  Src(cr, p.C(Shade(wall, 0.84)));
  cairo_set_line_width(cr, 1.5);
  for (double y = top + 24; y < groundY - 4; y += 24) {
    cairo_move_to(cr, x0 + 2, y);
    cairo_line_to(cr, x0 + w - 2, y);
  }
  cairo_stroke(cr);
  // Roof
  cairo_move_to(cr, x0 - 26, top + 4);
  cairo_line_to(cr, cx, top - 95);
  cairo_line_to(cr, x0 + w + 26, top + 4);
  cairo_close_path(cr);
  FillV(cr, top - 95, top, p.C(Tint(roof, 0.12)), p.C(Shade(roof, 0.78)));
  Src(cr, p.C(Shade(roof, 0.45)));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // Two windows beside the door (lit by night)
  for (int s = -1; s <= 1; s += 2) {
    double wx = cx + s * 105 - 24, wy = doorTop + 10;
    cairo_rectangle(cr, wx - 5, wy - 5, 58, 78);
    FillOutline(cr, p.C(Shade(door, 0.9)));
    cairo_rectangle(cr, wx, wy, 48, 68);
    if (p.look.night) {
      FillV(cr, wy, wy + 68, Hex(0xffd27a), Hex(0xd89040));
      // FillV kept the window's rectangle; it must go before Glow adds its circle, or the light
      // would fill the window as well.
      cairo_new_path(cr);
      Glow(cr, wx + 24, wy + 34, 70, Hex(0xffc060), 0.22);
    } else {
      FillV(cr, wy, wy + 68, Hex(0xcfe2ec), Hex(0x7f9cb0));
      cairo_new_path(cr);
    }
    Src(cr, p.C(Shade(door, 0.9)));
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, wx + 24, wy);
    cairo_line_to(cr, wx + 24, wy + 68);
    cairo_move_to(cr, wx, wy + 34);
    cairo_line_to(cr, wx + 48, wy + 34);
    cairo_stroke(cr);
  }
  // Steps and door: a door set higher than the rest stands at the top of a short flight.
  double doorFoot = std::min(groundY - 10, doorTop + 240);
  // With the door top at 270 and the ground at 562, the foot is at 510; 52 / 12 rounds to 4 steps
  // of 13 each, so the flight always fills the gap exactly.
  int steps = std::max(1, int(std::lround((groundY - doorFoot) / 12)));
  double stepH = (groundY - doorFoot) / steps;
  for (int i = 0; i < steps; ++i) {
    // Steps are laid from the ground up, each 5 narrower on both sides than the one below.
    cairo_rectangle(cr, cx - 72 + i * 5, groundY - (i + 1) * stepH, 144 - i * 10, stepH);
    FillOutline(cr, p.C(Hex(0x9a968c)));
  }
  WoodDoor(p, cx - 52, doorTop, 104, doorFoot - doorTop, door);
  if (p.look.night) Glow(cr, cx, doorTop - 14, 60, Hex(0xffd080), 0.35);
  Src(cr, p.C(Hex(0x3c3a36)));
  cairo_rectangle(cr, cx - 8, doorTop - 22, 16, 10);
  cairo_fill(cr);
  Src(cr, p.look.night ? Hex(0xffe6a0) : p.C(Hex(0xe8e0c0)));
  // With y pointing down, 0 to pi is the lower half circle, so the lamp hangs below its bracket.
  // It comes after the door because it overlaps the frame.
  cairo_arc(cr, cx, doorTop - 8, 6, 0, kPi);
  cairo_fill(cr);
}

}  // namespace scene
