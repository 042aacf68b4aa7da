// Shared drawing vocabulary of the room pictures and room fixtures: colours with a night
// reading, outlined shapes, soft lights, and the plan of what stands where in each room.
#pragma once

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "canvas.h"
#include "gen.h"

namespace scene {

constexpr double kPi = 3.14159265358979323846;
constexpr int kW = 1024;  // play area
constexpr int kH = 608;

struct Rgb {
  double r, g, b;
};
inline Rgb Hex(uint32_t v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }
inline Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
inline Rgb Shade(Rgb c, double f) { return {c.r * f, c.g * f, c.b * f}; }
inline Rgb Tint(Rgb c, double t) { return Mix(c, {1, 1, 1}, t); }

// How a picture sees colour: by day as painted, by night darkened towards deep blue and
// violet (outdoors) or dimmed to lamp light (indoors). Lit things (lamps, glowing windows,
// screens) bypass it.
struct Look {
  bool night = false;
  bool indoor = false;
  Rgb operator()(Rgb c) const {
    if (!night) return c;
    if (indoor) return {c.r * 0.50 + 0.02, c.g * 0.46 + 0.02, c.b * 0.55 + 0.05};
    double l = 0.30 * c.r + 0.59 * c.g + 0.11 * c.b;
    Rgb cool = Mix(c, {l, l, l}, 0.45);
    return {cool.r * 0.30 + 0.030, cool.g * 0.34 + 0.035, cool.b * 0.52 + 0.095};
  }
};

void Src(cairo_t* cr, Rgb c, double a = 1.0);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// Fills the current path, then strokes it with a darker outline and clears it.
void FillOutline(cairo_t* cr, Rgb fill, double width = 2.0, double outline = 0.55);
// Fills the current path with a vertical gradient from a (y0) to b (y1), keeps the path.
void FillV(cairo_t* cr, double y0, double y1, Rgb a, Rgb b);
void FillH(cairo_t* cr, double x0, double x1, Rgb a, Rgb b);
// Same, then the darker outline.
void FillVOutline(cairo_t* cr, double y0, double y1, Rgb a, Rgb b, double width = 2.0);
// A soft round light: colour c at alpha a in the middle, fading to nothing at radius r.
void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double a);
// An elliptical soft light.
void GlowEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb c, double a);
// Fills the whole canvas with a vertical gradient through the given stops.
struct Stop {
  double at;
  Rgb c;
};
void FillRectStops(cairo_t* cr, double x, double y, double w, double h, const std::vector<Stop>& stops);

// The stored size the game loads for a number: the catalogue's, or the fallback.
struct Size {
  int w, h;
};
Size Stored(int number, int w, int h);
// Adds a picture; with QUORVEL_GEN_DUMP=dir also writes dir/<number>.png.
void Emit(gen::Pack& pack, int number, std::vector<uint8_t> png);

struct Box {
  double x0, y0, x1, y1;
  bool Hits(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// ------------------------------------------------------------------------------------------
// What stands in a room, taken from the world's content tables.

struct Opening {
  int x, y;  // the game's door or gate place; the picture centres it near x - 40
  bool gate;
  int target;
};

// Something the player has to search for: the picture gives it a plausible object.
struct Hidden {
  int x, y;
  bool stash;  // stash boxes sit at (x, y); other kinds at (x - 90, y)
  int what;    // what kind of thing, for the choice of object (see HiddenKind)
};
enum HiddenKind { kHideStash, kHideKey, kHideBonus, kHideFloppy, kHideQuest };

struct RoomPlan {
  int room = 0;
  int area = 0;
  bool pair = false;
  int firstPicture = 0;  // day picture or the single one
  int alternate = 0;     // second single picture, or 0
  std::vector<Opening> openings;
  std::vector<Hidden> hidden;
  std::vector<Box> clear;  // places the game draws marks over: keep them calm
};
RoomPlan PlanOf(int room);

// One picture being painted.
struct Paint {
  cairo_t* cr;
  Look look;
  gen::Rng* rng;  // seeded by the room: the day and the night picture draw the same
  const RoomPlan* plan;
  int variant;  // 0, or 1 for a room's second single picture
  Rgb C(Rgb c) const { return look(c); }
  void Set(Rgb c, double a = 1.0) const { Src(cr, look(c), a); }
  bool Free(const Box& b) const;  // clear of openings and marks
};

// The walking surface: the figures' feet meet it between y 575 and 595.
constexpr double kIndoorWallFoot = 560;  // where the back wall meets the floor
constexpr double kOutdoorPathTop = 562;

void PaintIndoor(Paint& p);
void PaintGarden(Paint& p);
void PaintCellar(Paint& p);
void PaintCave(Paint& p);
void PaintVault(Paint& p);
void PaintBamboo(Paint& p);
void PaintGrassland(Paint& p);
void PaintYard(Paint& p);
void PaintSky(Paint& p);

// Shared outdoor pieces.
void OutdoorSky(Paint& p, double horizon, const std::vector<Stop>& day);
void NightSky(Paint& p, double horizon, uint64_t seed);
void Tree(Paint& p, double x, double base, double h, Rgb leaf, int kind);
void Facade(Paint& p, const Opening& o, Rgb wall, Rgb roof, Rgb door, double groundY);
void WoodDoor(Paint& p, double x0, double y0, double w, double h, Rgb wood);

}  // namespace scene
