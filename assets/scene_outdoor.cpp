// Rooms under the open sky: the garden, the bamboo grove, the grassland, the yards and the
// flight over the land. Day and night pictures share every shape; only colour and the
// lights of the night (stars, moon, lit windows, lamps) differ.
#include <algorithm>
#include <vector>

#include "scene.h"

namespace scene {

namespace {

// The same helper as the indoor rooms use. Both copies sit in unnamed namespaces, so the equal
// names do not clash at link time.
void Stroke(cairo_t* cr, Rgb c, double w) {
  Src(cr, c);
  cairo_set_line_width(cr, w);
  cairo_stroke(cr);
}

// A smooth ridge line from x 0 to kW through random heights around `base`, filled down to `bottom`.
void Ridge(Paint& p, double base, double amp, double bottom, Rgb top, Rgb low, int bumps) {
  // The numbers come from the shared p.rng, bumps + 1 of them per call. Changing `bumps`, or the
  // order of the calls, therefore shifts every random choice made after it in the picture. `bumps`
  // must be at least 1, as it divides the width.
  cairo_t* cr = p.cr;
  gen::Rng& r = *p.rng;
  std::vector<double> ys(bumps + 1);
  // Heights only rise from `base`: y grows downwards, so the crest lies between base - amp and
  // base, which is why the gradient starts at base - amp.
  for (double& y : ys) y = base - r.Uniform(0, amp);
  double step = kW / double(bumps);
  cairo_move_to(cr, -10, bottom);
  cairo_line_to(cr, -10, ys[0]);
  for (int i = 0; i < bumps; ++i) {
    double x0 = i * step, x1 = (i + 1) * step;
    // Both control points sit at the middle of the step, one at the height of each end. The curve
    // is therefore level where two pieces meet, and the ridge has no corners.
    cairo_curve_to(cr, x0 + step * 0.5, ys[i], x1 - step * 0.5, ys[i + 1], x1, ys[i + 1]);
  }
  cairo_line_to(cr, kW + 10, ys[bumps]);
  cairo_line_to(cr, kW + 10, bottom);
  cairo_close_path(cr);
  FillV(cr, base - amp, bottom, p.C(top), p.C(low));
  cairo_new_path(cr);
}

void Bush(Paint& p, double x, double base, double w, double h, Rgb c) {
  cairo_t* cr = p.cr;
  // All four lobes and the block that fills the gaps beneath them are gathered in one path, so
  // that they can be painted as a single shape.
  cairo_new_path(cr);
  for (int i = 0; i < 4; ++i) {
    // The lobes are centred at 0.2, 0.4, 0.6 and 0.8 of the width, and the middle two are larger.
    // Their tops reach about 1.18 h above the base, just under the gradient's start at 1.2 h.
    double bx = x - w / 2 + w * (0.2 + 0.2 * i), br = h * (i == 1 || i == 2 ? 0.62 : 0.46);
    // Without a new sub-path, cairo_arc would draw a straight line from the end of the previous
    // lobe to this one.
    cairo_new_sub_path(cr);
    cairo_arc(cr, bx, base - br * 0.9, br, 0, 2 * kPi);
  }
  cairo_rectangle(cr, x - w * 0.42, base - h * 0.5, w * 0.84, h * 0.5);
  Src(cr, p.C(Shade(c, 0.5)));
  cairo_set_line_width(cr, 4);
  // The outline is stroked before the fill, with the path preserved for it. The fill then covers
  // the lines between the lobes and the inner half of the outer one, leaving an edge 2 wide around
  // the whole bush.
  cairo_stroke_preserve(cr);
  FillV(cr, base - h * 1.2, base, p.C(Tint(c, 0.15)), p.C(Shade(c, 0.72)));
  cairo_new_path(cr);
}

void Flowers(Paint& p, double x0, double x1, double base) {
  cairo_t* cr = p.cr;
  gen::Rng& r = *p.rng;
  const uint32_t petals[] = {0xe0505a, 0xf0c040, 0xf0f0f0, 0xb070d0, 0xf08a40};
  // The colour is drawn once, so a clump is all of one kind. The upper bound must stay one below
  // the number of petal colours.
  Rgb c = Hex(petals[r.Between(0, 4)]);
  // The spacing is random, so the count varies: a strip 120 wide gets from 5 to 9 flowers. Nothing
  // is drawn if x0 is not below x1.
  for (double x = x0; x < x1; x += r.Uniform(14, 26)) {
    double y = base - r.Uniform(4, 22);
    Src(cr, p.C(Hex(0x3a6a2a)));
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, x, base);
    cairo_line_to(cr, x, y);
    cairo_stroke(cr);
    cairo_arc(cr, x, y, 4.5, 0, 2 * kPi);
    FillOutline(cr, p.C(c), 1.2);
  }
}

void Rock(Paint& p, double x, double base, double w, double h, Rgb c) {
  cairo_t* cr = p.cr;
  cairo_move_to(cr, x - w / 2, base);
  // The crest is at x + 0.1 w, a little right of centre, and the control points on both sides of
  // it share its height, so the two curves join smoothly at the top.
  cairo_curve_to(cr, x - w / 2, base - h * 0.7, x - w * 0.2, base - h, x + w * 0.1, base - h);
  cairo_curve_to(cr, x + w * 0.4, base - h, x + w / 2, base - h * 0.5, x + w / 2, base);
  cairo_close_path(cr);
  FillV(cr, base - h, base, p.C(Tint(c, 0.2)), p.C(Shade(c, 0.7)));
  Stroke(cr, p.C(Shade(c, 0.45)), 2);
}

// The walking path across the whole width, where the figures' feet land.
void Path(Paint& p, Rgb ground, Rgb path) {
  cairo_t* cr = p.cr;
  const double top = kOutdoorPathTop;
  cairo_move_to(cr, 0, top + 4);
  // The edges waver by a fixed pattern instead of random numbers: the top repeats offsets of 0, 6
  // and 3, the bottom 0, 2 and 4. The outline is thus the same in all the areas that have a path.
  for (int i = 0; i <= 8; ++i) cairo_line_to(cr, i * 128.0, top + ((i * 5) % 3) * 3);
  cairo_line_to(cr, kW, 602);
  for (int i = 8; i >= 0; --i) cairo_line_to(cr, i * 128.0, 600 + ((i * 7) % 3) * 2);
  cairo_close_path(cr);
  FillV(cr, top, 604, p.C(Tint(path, 0.1)), p.C(Shade(path, 0.88)));
  Stroke(cr, p.C(Shade(ground, 0.65)), 2);
  // A few pebbles
  gen::Rng& r = *p.rng;
  // Four numbers are drawn for each pebble, from the shared generator. The y range ends at 596,
  // short of the path's lower edge, which begins at 600.
  for (int i = 0; i < 26; ++i) {
    double x = r.Uniform(0, kW), y = r.Uniform(572, 596);
    Ellipse(cr, x, y, r.Uniform(2, 5), r.Uniform(1.5, 3));
    Src(cr, p.C(Shade(path, 0.72)));
    cairo_fill(cr);
  }
}

void Gateway(Paint& p, const Opening& o, Rgb wood) {
  cairo_t* cr = p.cr;
  // The feet go 6 below the path's top, which is as far as its wavy edge dips. The path is painted
  // after the openings, so it covers the feet without leaving a gap.
  double cx = o.x - 40.0, top = o.y - 150.0, foot = kOutdoorPathTop + 6;
  for (int s = -1; s <= 1; s += 2) {
    // The posts are centred 62 to either side and are 18 wide, which leaves a clear way of 106
    // between them.
    double px = cx + s * 62 - 9;
    cairo_rectangle(cr, px, top, 18, foot - top);
    FillH(cr, px, px + 18, p.C(Tint(wood, 0.15)), p.C(Shade(wood, 0.7)));
    Stroke(cr, p.C(Shade(wood, 0.45)), 2);
  }
  cairo_move_to(cr, cx - 92, top - 4);
  cairo_line_to(cr, cx + 92, top - 4);
  cairo_line_to(cr, cx + 84, top + 16);
  cairo_line_to(cr, cx - 84, top + 16);
  cairo_close_path(cr);
  FillOutline(cr, p.C(wood));
  cairo_rectangle(cr, cx - 66, top + 40, 132, 10);
  FillOutline(cr, p.C(Shade(wood, 0.9)));
  // Sign with a down-the-road arrow
  cairo_rectangle(cr, cx - 30, top + 18, 60, 20);
  FillOutline(cr, p.C(Tint(wood, 0.3)));
  Src(cr, p.C(Shade(wood, 0.4)));
  cairo_set_line_width(cr, 3);
  cairo_move_to(cr, cx - 16, top + 28);
  cairo_line_to(cr, cx + 14, top + 28);
  cairo_move_to(cr, cx + 6, top + 22);
  cairo_line_to(cr, cx + 14, top + 28);
  cairo_line_to(cr, cx + 6, top + 34);
  cairo_stroke(cr);
}

// A dark opening in a rock outcrop: the way into the caves or the vaults.
void RockMouth(Paint& p, const Opening& o, Rgb rock, bool door) {
  cairo_t* cr = p.cr;
  double cx = o.x - 40.0, foot = kOutdoorPathTop + 6, top = o.y - 200.0;
  cairo_move_to(cr, cx - 170, foot);
  cairo_curve_to(cr, cx - 170, top + 60, cx - 90, top - 10, cx, top - 20);
  cairo_curve_to(cr, cx + 90, top - 10, cx + 170, top + 60, cx + 170, foot);
  cairo_close_path(cr);
  FillV(cr, top, foot, p.C(Tint(rock, 0.12)), p.C(Shade(rock, 0.75)));
  Stroke(cr, p.C(Shade(rock, 0.45)), 3);
  Src(cr, p.C(Shade(rock, 0.82)));
  cairo_set_line_width(cr, 2);
  cairo_move_to(cr, cx - 120, top + 60);
  cairo_line_to(cr, cx - 90, top + 110);
  cairo_move_to(cr, cx + 110, top + 40);
  cairo_line_to(cr, cx + 130, top + 120);
  cairo_stroke(cr);
  double mt = o.y - 130.0;
  cairo_move_to(cr, cx - 64, foot);
  cairo_line_to(cr, cx - 64, mt + 50);
  // The control points stand straight above the jambs, which gives a rounded arch. Its highest
  // point is at mt + 12.5, not at mt.
  cairo_curve_to(cr, cx - 64, mt, cx + 64, mt, cx + 64, mt + 50);
  cairo_line_to(cr, cx + 64, foot);
  cairo_close_path(cr);
  if (door) {
    FillV(cr, mt, foot, p.C(Hex(0x5a4a3a)), p.C(Hex(0x3a2e24)));
    Stroke(cr, p.C(Hex(0x2a2018)), 3);
    Src(cr, p.C(Hex(0x2a2420)));
    for (int i = 0; i < 3; ++i) {
      // The bands are 120 wide on a door of 128, so 4 of the door shows at each end. They are
      // collected in one path and filled together.
      cairo_rectangle(cr, cx - 60, mt + 60 + i * 50, 120, 8);
    }
    cairo_fill(cr);
  } else {
    // The cave's darkness is given without p.C, so it has the same values in every picture, while
    // the rock around it goes through p.C.
    FillV(cr, mt, foot, Hex(0x1a1614), Hex(0x0c0a0a));
    cairo_new_path(cr);
  }
}

void Cottage(Paint& p, const Opening& o) {
  // A generator of its own, seeded from the door's place and the room, keeps a cottage's colours
  // fixed whatever else the picture has drawn, and takes nothing from p.rng. A door at x 100 in
  // room 5 gives the seed 3105.
  gen::Rng r(uint64_t(o.x) * 31 + uint64_t(p.plan->room));
  const uint32_t walls[] = {0xd8c8a0, 0xc89878, 0xb8b8a8, 0xd0b088};
  const uint32_t roofs[] = {0x8a3a2a, 0x5a5a6a, 0x6a4a2a};
  Facade(p, o, Hex(walls[r.Between(0, 3)]), Hex(roofs[r.Between(0, 2)]), Hex(0x7a4a2a), kOutdoorPathTop + 4);
}

void Openings(Paint& p, Rgb rock) {
  for (const Opening& o : p.plan->openings) {
    // The order of the tests matters. A gate wins over its target, so a gate leading to a cave
    // still gets a gateway, and the exception for room 140 is reached only by openings that are
    // neither gates nor rock mouths.
    if (o.gate) {
      Gateway(p, o, Hex(0x8a5a34));
    } else if (o.target >= 91 && o.target <= 102) {
      RockMouth(p, o, rock, false);  // into the caves
    } else if (o.target >= 75 && o.target <= 80) {
      RockMouth(p, o, rock, true);  // into the vaults
    } else if (p.plan->room == 140) {
      // The helicopter stands over this door.
    } else {
      Cottage(p, o);
    }
  }
}

// Hidden places outdoors: a stone marker, a stump or a crate to look behind.
void HiddenOutdoor(Paint& p) {
  cairo_t* cr = p.cr;
  for (const Hidden& h : p.plan->hidden) {
    // A stash is centred 18 to the right of its x. Anything else is centred 45 to the left, so a
    // crate or a rock, both 90 wide, ends exactly at h.x.
    double cx = h.stash ? h.x + 18 : h.x - 45;
    double foot = kOutdoorPathTop + 4;
    // Tested before the stash flag, so a quest place that is also a stash is drawn as a crate, at
    // the stash's offset.
    if (h.what == kHideQuest) {  // a crate
      cairo_rectangle(cr, cx - 45, foot - 80, 90, 80);
      FillVOutline(cr, foot - 80, foot, p.C(Hex(0xb08a54)), p.C(Hex(0x7a5a34)));
      cairo_new_path(cr);
      Src(cr, p.C(Hex(0x6a4a2a)));
      cairo_set_line_width(cr, 3);
      cairo_move_to(cr, cx - 45, foot - 80);
      cairo_line_to(cr, cx + 45, foot);
      cairo_move_to(cr, cx + 45, foot - 80);
      cairo_line_to(cr, cx - 45, foot);
      cairo_stroke(cr);
    } else if (h.stash) {  // an old tree stump
      cairo_move_to(cr, cx - 34, foot);
      cairo_line_to(cr, cx - 26, foot - 70);
      cairo_line_to(cr, cx + 26, foot - 70);
      cairo_line_to(cr, cx + 34, foot);
      cairo_close_path(cr);
      FillH(cr, cx - 34, cx + 34, p.C(Hex(0x8a6242)), p.C(Hex(0x5a3e26)));
      Stroke(cr, p.C(Hex(0x3a2816)), 2);
      // The cut face has a half width of 26, the same as the top of the trunk, so its ends meet
      // the sides.
      Ellipse(cr, cx, foot - 70, 26, 7);
      FillOutline(cr, p.C(Hex(0xc8a070)));
    } else {
      Rock(p, cx, foot, 90, 60, Hex(0x9a968a));
    }
  }
}

struct Outdoor {
  Rgb grass, grassFar, path, leaf;
};

// ---- the areas ---------------------------------------------------------------------------

void Garden(Paint& p) {
  gen::Rng& r = *p.rng;
  cairo_t* cr = p.cr;
  const double horizon = 360;
  OutdoorSky(p, horizon, {{0, Hex(0x6aa6dc)}, {0.7, Hex(0xa8d0ec)}, {1, Hex(0xdcecf0)}});
  // The last argument is a different thousand for each area plus the room, so room 12 gives 1012
  // here and 2012 in the bamboo grove.
  NightSky(p, horizon, 1000 + p.plan->room);
  Ridge(p, 330, 50, 470, Hex(0x5a8a5a), Hex(0x4a7448), 5);
  // Trees behind the hedge
  int trees = r.Between(2, 4);
  for (int i = 0; i < trees; ++i) {
    double x = r.Uniform(60, 960), h = r.Uniform(200, 300);
    Rgb leaf = Hex(r.Between(0, 1) ? 0x4e8a3e : 0x5a9a4a);
    int kind = r.Between(0, 2);
    // This loop makes its own draws before asking whether the place is free, so a tree that is
    // refused uses up the same four numbers in the loop as one that is planted.
    if (p.Free({x - 90, 440 - h, x + 90, 440})) Tree(p, x, 440, h, leaf, kind);
  }
  // Clipped hedge with a stone wall cap
  Rgb hedge = Hex(0x3e7a38);
  // The hedge covers 400 to 470, hiding the feet of the trees at 440 and the lower edge of the
  // ridge.
  cairo_rectangle(cr, 0, 400, kW, 70);
  FillV(cr, 400, 470, p.C(Tint(hedge, 0.12)), p.C(Shade(hedge, 0.75)));
  cairo_new_path(cr);
  Src(cr, p.C(Shade(hedge, 0.55)));
  cairo_set_line_width(cr, 3);
  cairo_move_to(cr, 0, 400);
  // One scallop per 64 units. The control points are 8 above the edge, so a scallop rises to 394.
  // The last one starts at or just before the right edge and runs past it.
  for (double x = 0; x <= kW; x += 64) cairo_curve_to(cr, x + 16, 392, x + 48, 392, x + 64, 400);
  cairo_stroke(cr);
  // Lawn
  FillRectStops(cr, 0, 468, kW, kH - 468, {{0, p.C(Hex(0x6aa04a))}, {1, p.C(Hex(0x8ab85a))}});
  for (int i = 0; i < 4; ++i) {
    double x = r.Uniform(40, 980);
    // Here the sizes are drawn only when the place is free, so a change to what counts as free
    // also moves the bushes and flowers that follow.
    if (p.Free({x - 70, 430, x + 70, 560})) {
      Bush(p, x, 540, r.Uniform(90, 140), r.Uniform(50, 70), Hex(0x4a8a3a));
      Flowers(p, x - 60, x + 60, 556);
    }
  }
  // The three closing steps go in this order in the areas with a path: the path covers the feet of
  // the openings, and the hiding places are then set on top of it.
  Openings(p, Hex(0x8a8478));
  Path(p, Hex(0x6aa04a), Hex(0xc8b48a));
  HiddenOutdoor(p);
}

void Stalk(Paint& p, double x, double w, double top, double foot, Rgb c) {
  cairo_t* cr = p.cr;
  cairo_rectangle(cr, x - w / 2, top, w, foot - top);
  FillH(cr, x - w / 2, x + w / 2, p.C(Tint(c, 0.25)), p.C(Shade(c, 0.7)));
  Stroke(cr, p.C(Shade(c, 0.5)), w > 12 ? 2 : 1);
  Src(cr, p.C(Shade(c, 0.55)));
  // Thicker stalks have longer joints. A stalk 20 wide with its foot at 566 has joints 130 apart,
  // at 488, 358, 228 and 98.
  double seg = w * 5 + 30;
  for (double y = foot - seg * 0.6; y > top; y -= seg) {
    cairo_rectangle(cr, x - w / 2 - 1, y, w + 2, std::max(2.0, w * 0.18));
  }
  cairo_fill(cr);
}

void LeafSpray(Paint& p, double x, double y, double size, Rgb c, int dir) {
  cairo_t* cr = p.cr;
  for (int i = 0; i < 4; ++i) {
    // Angles turn clockwise because y grows downwards. To the right the leaves fan from -0.925 to
    // 0.125 radians, mostly upwards, and to the left they are the mirror image. `dir` is also a
    // factor, so it must be 1 or -1.
    double a = (dir > 0 ? -0.4 : kPi + 0.4) + (i - 1.5) * 0.35 * dir;
    double len = size * (0.8 + 0.1 * i);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, a);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -size * 0.16, len * 0.7, -size * 0.12, len, 0);
    cairo_curve_to(cr, len * 0.7, size * 0.1, len * 0.3, size * 0.14, 0, 0);
    // The leaf's points were turned and moved as they were added, and cairo_restore does not
    // discard the path, so the outline can be painted after the transform is undone.
    cairo_restore(cr);
    FillOutline(cr, p.C(i % 2 ? c : Tint(c, 0.12)), 1.2);
  }
}

void Bamboo(Paint& p) {
  gen::Rng& r = *p.rng;
  cairo_t* cr = p.cr;
  // The branch on night picks only colours and draws no random numbers, which keeps the stalks in
  // the same places by day and by night.
  if (p.look.night)
    FillRectStops(cr, 0, 0, kW, 480, {{0, Hex(0x0e1a26)}, {1, Hex(0x22344a)}});
  else
    FillRectStops(cr, 0, 0, kW, 480, {{0, Hex(0x9ec89a)}, {0.6, Hex(0xd0e4c0)}, {1, Hex(0xe4ecd4)}});
  NightSky(p, 120, 2000 + p.plan->room);
  // Far misty stalks, then the middle rank
  for (int i = 0; i < 28; ++i) {
    double x = r.Uniform(0, kW);
    Stalk(p, x, r.Uniform(6, 10), -10, 480, Hex(0xa8c8a0));
  }
  // The ground starts at 420 and so covers the feet of the far stalks at 480. The middle rank,
  // with feet at 500, and the near one, at 566, are painted after it and stand on it.
  FillRectStops(cr, 0, 420, kW, 188, {{0, p.C(Hex(0x8a9a6a))}, {1, p.C(Hex(0x7a6a48))}});
  for (int i = 0; i < 16; ++i) {
    double x = r.Uniform(0, kW), w = r.Uniform(12, 18);
    Rgb c = Hex(r.Between(0, 1) ? 0x7aa05a : 0x8aa85e);
    Stalk(p, x, w, -10, 500, c);
    for (int k = 0; k < 2; ++k) LeafSpray(p, x, r.Uniform(60, 300), r.Uniform(40, 60), Hex(0x5a8a3a), r.Between(0, 1) ? 1 : -1);
  }
  // Near stalks stand clear of doors and marks
  for (int i = 0; i < 10; ++i) {
    double x = r.Uniform(0, kW), w = r.Uniform(20, 28);
    double ly = r.Uniform(80, 240), ls = r.Uniform(60, 80);
    int dir = r.Between(0, 1) ? 1 : -1;
    // Skipping comes after all the numbers drawn in this loop, so a blocked stalk leaves the
    // places of the later ones unchanged.
    if (!p.Free({x - w, 300, x + w, 560})) continue;
    Stalk(p, x, w, -10, 566, Hex(0x6a9448));
    LeafSpray(p, x, ly, ls, Hex(0x4a7a30), dir);
  }
  for (int i = 0; i < 5; ++i) {
    double x = r.Uniform(30, 990);
    if (p.Free({x - 40, 500, x + 40, 570})) Rock(p, x, 566, r.Uniform(40, 80), r.Uniform(18, 34), Hex(0x8a8a7a));
  }
  Openings(p, Hex(0x7a7868));
  Path(p, Hex(0x7a6a48), Hex(0xb09a70));
  HiddenOutdoor(p);
  if (p.look.night) {  // fireflies
    // The fireflies have their own generator, so the night picture takes no extra numbers from
    // p.rng. They are painted last to shine in front of everything, and a room has them in the
    // same places each time.
    gen::Rng f(3000 + p.plan->room);
    for (int i = 0; i < 14; ++i) Glow(cr, f.Uniform(0, kW), f.Uniform(250, 540), 9, Hex(0xe8ff8a), 0.8);
  }
}

void Grassland(Paint& p) {
  gen::Rng& r = *p.rng;
  cairo_t* cr = p.cr;
  const double horizon = 400;
  OutdoorSky(p, horizon, {{0, Hex(0x5a9ad8)}, {0.65, Hex(0x9cc8ea)}, {1, Hex(0xe0ecec)}});
  NightSky(p, horizon, 4000 + p.plan->room);
  Ridge(p, 380, 70, 470, Hex(0x8aa8b0), Hex(0x7a9a98), 4);
  for (int i = 0; i < 9; ++i) {  // groves along the far hills
    double x = r.Uniform(0, kW), w = r.Uniform(30, 70);
    Bush(p, x, 430, w, w * 0.55, Hex(0x6a8a58));
  }
  // This nearer ridge is painted over the groves, whose base is at 430, and the grass from 470
  // down then covers the ridge's lower part.
  Ridge(p, 430, 40, 500, Hex(0x8aac5a), Hex(0x7aa04e), 6);
  FillRectStops(cr, 0, 470, kW, kH - 470, {{0, p.C(Hex(0x9aba5a))}, {1, p.C(Hex(0xaac46a))}});
  // Gentle swells across the meadow
  Ridge(p, 500, 22, kH, Hex(0x9ebe5e), Hex(0xb0c870), 3);
  int trees = r.Between(1, 3);
  for (int i = 0; i < trees; ++i) {
    double x = r.Uniform(60, 960), h = r.Uniform(110, 190), base = r.Uniform(440, 480);
    int kind = r.Between(0, 1);
    // Room 140 still makes the loop's draws but plants no tree, which keeps the landing place
    // open.
    if (p.Free({x - 70, base - h, x + 70, base}) && p.plan->room != 140) Tree(p, x, base, h, Hex(0x5a8a3a), kind);
  }
  for (int i = 0; i < 9; ++i) {
    double x = r.Uniform(20, 1000), y = r.Uniform(510, 556);
    int what = r.Between(0, 2);
    // The place and the kind are already drawn here, but the sizes are not, so what a blocked
    // place uses up is less than a rock, a bush or flowers would.
    if (!p.Free({x - 40, y - 40, x + 40, y})) continue;
    if (what == 0) Rock(p, x, y, r.Uniform(30, 60), r.Uniform(16, 30), Hex(0x9a968a));
    else if (what == 1) Bush(p, x, y, r.Uniform(50, 80), r.Uniform(26, 40), Hex(0x5a8a3a));
    else Flowers(p, x - 40, x + 40, y);
  }
  if (p.plan->room == 140) {  // the landing place under the parked helicopter
    Ellipse(cr, 408, 496, 330, 26);
    FillOutline(cr, p.C(Hex(0xa8a498)), 3);
    Ellipse(cr, 408, 496, 300, 20);
    Stroke(cr, p.C(Hex(0xe8e0c0)), 3);
  }
  if (p.plan->room == 123) {  // a signal post holding the lamp of the helicopter's key
    cairo_rectangle(cr, 524, 330, 12, 236);
    FillH(cr, 524, 536, p.C(Hex(0x7a7e84)), p.C(Hex(0x4a4e54)));
    Stroke(cr, p.C(Hex(0x2a2e34)), 2);
    // The head spans 500 to 560 and the post 524 to 536, so both are centred on 530. The head is
    // painted second and hides the post's top.
    RoundRect(cr, 500, 330, 60, 42, 8);
    FillOutline(cr, p.C(Hex(0x5a5e64)));
  }
  Openings(p, Hex(0x8a8478));
  Path(p, Hex(0x9aba5a), Hex(0xc0a878));
  HiddenOutdoor(p);
}

void LampPost(Paint& p, double x) {
  cairo_t* cr = p.cr;
  const double foot = kOutdoorPathTop + 2;
  cairo_rectangle(cr, x - 5, 330, 10, foot - 330);
  FillH(cr, x - 5, x + 5, p.C(Hex(0x5a5e64)), p.C(Hex(0x2e3238)));
  cairo_new_path(cr);
  cairo_rectangle(cr, x - 11, foot - 16, 22, 16);
  FillOutline(cr, p.C(Hex(0x4a4e54)));
  // Night adds light and changes the pane but takes no random numbers. The glow is painted after
  // the pole and before the head, so the pole is lit and the head stays crisp.
  if (p.look.night) {
    Glow(cr, x, 320, 120, Hex(0xffd890), 0.35);
    GlowEllipse(cr, x, foot + 10, 110, 20, Hex(0xffd890), 0.25);
  }
  cairo_move_to(cr, x - 18, 330);
  cairo_line_to(cr, x + 18, 330);
  cairo_line_to(cr, x + 10, 300);
  cairo_line_to(cr, x - 10, 300);
  cairo_close_path(cr);
  FillOutline(cr, p.look.night ? Hex(0xffe8a8) : p.C(Hex(0xd8dcd0)));
  RoundRect(cr, x - 14, 292, 28, 10, 3);
  FillOutline(cr, p.C(Hex(0x3a3e44)));
}

void Yard(Paint& p) {
  gen::Rng& r = *p.rng;
  cairo_t* cr = p.cr;
  const double back = 430;
  OutdoorSky(p, back, {{0, Hex(0x6a9ed0)}, {1, Hex(0xc8dce4)}});
  NightSky(p, 160, 5000 + p.plan->room);
  // The buildings round the yard
  double x = -r.Uniform(0, 80);
  while (x < kW) {
    double w = r.Uniform(150, 260), h = r.Uniform(180, 330);
    const uint32_t walls[] = {0xb4a890, 0xa89a8a, 0x9aa0a4, 0xc0a888};
    Rgb wall = Hex(walls[r.Between(0, 3)]);
    cairo_rectangle(cr, x, back - h, w, h);
    FillH(cr, x, x + w, p.C(Tint(wall, 0.08)), p.C(Shade(wall, 0.82)));
    Stroke(cr, p.C(Shade(wall, 0.55)), 2);
    cairo_rectangle(cr, x - 4, back - h - 10, w + 8, 12);
    FillOutline(cr, p.C(Shade(wall, 0.7)));
    // Windows repeat every 58 down and 44 across while they fit. On a building 150 wide they start
    // 18, 62 and 106 in. The low wall painted later covers whatever reaches below it.
    for (double wy = back - h + 26; wy < back - 60; wy += 58)
      for (double wx = x + 18; wx < x + w - 36; wx += 44) {
        cairo_rectangle(cr, wx, wy, 26, 34);
        // Which windows are lit follows from their position, not from a random draw, so the night
        // needs no numbers that the day would not use. For wy 126, wx 30 leaves 3 and is dark,
        // while wx 74 leaves 1 and is lit.
        bool lit = ((int(wx) * 7 + int(wy) * 3) % 5) < 2;
        if (p.look.night && lit) {
          FillOutline(cr, Hex(0xffd07a), 1.5, 0.5);
        } else {
          FillV(cr, wy, wy + 34, p.C(Hex(0x8aa6c0)), p.C(Hex(0x5a7088)));
          Stroke(cr, p.C(Shade(wall, 0.5)), 1.5);
        }
      }
    x += w + r.Uniform(0, 20);
  }
  // Low wall along the yard
  cairo_rectangle(cr, 0, back - 40, kW, 40);
  FillV(cr, back - 40, back, p.C(Hex(0xa09884)), p.C(Hex(0x7a725e)));
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, back - 46, kW, 8);
  FillOutline(cr, p.C(Hex(0xb8b09c)));
  // Paving
  FillRectStops(cr, 0, back, kW, kH - back, {{0, p.C(Hex(0x8a8680))}, {1, p.C(Hex(0xaaa69e))}});
  Src(cr, p.C(Hex(0x76726a)));
  cairo_set_line_width(cr, 1.5);
  // The gap grows before it is added, so the lines fall at 450, 473.6 and about 501.4, spreading
  // towards the viewer as paving does in perspective.
  for (double y = back + 20, gap = 20; y < kH; gap *= 1.18, y += gap) {
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, kW, y);
  }
  // The joints are 60 apart at the back and 110 at the bottom, fanning out from the upright one at
  // 512. All the paving lines are then stroked in one go.
  for (double k = -12; k <= 12; ++k) {
    cairo_move_to(cr, 512 + k * 60, back);
    cairo_line_to(cr, 512 + k * 110, kH);
  }
  cairo_stroke(cr);
  if (p.plan->room == 143) {  // the helipad under the waiting helicopter
    Ellipse(cr, 712, 506, 300, 46);
    FillOutline(cr, p.C(Hex(0x5a5a5e)), 3);
    Ellipse(cr, 712, 506, 270, 38);
    Stroke(cr, p.C(Hex(0xf0d040)), 5);
    Src(cr, p.C(Hex(0xf0f0e8)));
    // Two uprights and a bar form an H centred on the pad's middle at 712, 506.
    cairo_rectangle(cr, 684, 488, 14, 36);
    cairo_rectangle(cr, 726, 488, 14, 36);
    cairo_rectangle(cr, 698, 501, 28, 10);
    cairo_fill(cr);
  }
  for (int i = 0; i < 5; ++i) {
    double px = r.Uniform(40, 990);
    int what = r.Between(0, 2);
    // Keeps the furniture to the left of the helipad, whose edge is at 412. The test follows both
    // draws, so the skipped pieces still use their numbers.
    if (p.plan->room == 143 && px > 380) continue;
    if (!p.Free({px - 60, 300, px + 60, 566})) continue;
    if (what == 0) {
      LampPost(p, px);
    } else if (what == 1) {  // a tree in a planter
      // The tree's foot at 520 is hidden by the planter, which is painted after it and begins at
      // 510.
      Tree(p, px, 520, r.Uniform(150, 210), Hex(0x5a8a3a), 0);
      cairo_rectangle(cr, px - 40, 510, 80, 40);
      FillVOutline(cr, 510, 550, p.C(Hex(0xa89a80)), p.C(Hex(0x7a6e58)));
      cairo_new_path(cr);
    } else {  // a bench
      cairo_rectangle(cr, px - 55, 520, 110, 10);
      FillOutline(cr, p.C(Hex(0x8a5a34)));
      cairo_rectangle(cr, px - 55, 496, 110, 8);
      FillOutline(cr, p.C(Hex(0x8a5a34)));
      cairo_rectangle(cr, px - 48, 530, 8, 26);
      cairo_rectangle(cr, px + 40, 530, 8, 26);
      FillOutline(cr, p.C(Hex(0x3a3a3e)));
    }
  }
  Openings(p, Hex(0x8a8478));
  Path(p, Hex(0x8a8680), Hex(0xb8b2a6));
  HiddenOutdoor(p);
}

void Sky(Paint& p) {
  gen::Rng& r = *p.rng;
  cairo_t* cr = p.cr;
  const double horizon = 430;
  OutdoorSky(p, horizon, {{0, Hex(0x3a7ac8)}, {0.6, Hex(0x8abce6)}, {1, Hex(0xe8e4d8)}});
  // No room number is added here, so the flight has the same value in whichever room it is
  // painted.
  NightSky(p, horizon, 6000);
  // Far clouds painted into the sky
  for (int i = 0; i < 6; ++i) {
    double cx = r.Uniform(40, 980), cy = r.Uniform(60, 330), w = r.Uniform(90, 180);
    GlowEllipse(cr, cx, cy, w, w * 0.28, p.look.night ? Hex(0x4a4a7a) : Hex(0xffffff), 0.55);
  }
  // The land far below, in bands of fields towards the horizon
  Ridge(p, horizon, 20, kH, Hex(0x7a9aa0), Hex(0x6a8a70), 5);
  const uint32_t fields[] = {0x8aa85a, 0xb8a860, 0x6a9a4a, 0xa0b870, 0xc0a058};
  double y = horizon + 14;
  // The loop is bounded by y, not by b. The bands are 8, 15, 22 and so on high, so they grow
  // towards the viewer, and the fields in them widen by 0.3 of their drawn width per band.
  for (int b = 0; y < kH; ++b) {
    double h = 8 + b * 7;
    double x = -r.Uniform(0, 120);
    while (x < kW) {
      double w = r.Uniform(80, 220) * (1 + b * 0.3);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + w, y);
      // The lower edge is shifted right by 0.4 of the height, so the fields slant. Neighbours
      // share the same slanted side because the next one starts at x + w.
      cairo_line_to(cr, x + w + h * 0.4, y + h);
      cairo_line_to(cr, x + h * 0.4, y + h);
      cairo_close_path(cr);
      FillOutline(cr, p.C(Hex(fields[r.Between(0, 4)])), 1.2, 0.75);
      x += w;
    }
    y += h;
  }
  // A river winding through
  cairo_move_to(cr, 700, horizon + 10);
  cairo_curve_to(cr, 600, 480, 860, 530, 640, kH);
  Stroke(cr, p.look.night ? Hex(0x3a4a7a) : Hex(0x7ab0d8), 10);
  if (p.look.night) {  // village lights
    // A fixed seed and a separate generator put the lights in the same places each night without
    // touching p.rng.
    gen::Rng v(6100);
    for (int i = 0; i < 24; ++i) Glow(cr, v.Uniform(0, kW), v.Uniform(horizon + 20, kH - 10), 5, Hex(0xffd070), 0.9);
  }
}

}  // namespace

// The painters above have internal linkage, so these wrappers are what other sources can link to.
void PaintGarden(Paint& p) { Garden(p); }
void PaintBamboo(Paint& p) { Bamboo(p); }
void PaintGrassland(Paint& p) { Grassland(p); }
void PaintYard(Paint& p) { Yard(p); }
void PaintSky(Paint& p) { Sky(p); }

}  // namespace scene
