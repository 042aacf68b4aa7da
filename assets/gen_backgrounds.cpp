// The room backgrounds: one picture per room, or a day and a night picture of the same
// place, or (rooms 27 and 162) two versions of one room. Each room's layout is seeded by
// its number, so a night picture repeats its day picture's geometry exactly.
#include <cairo.h>

#include "canvas.h"
#include "core/state.h"
#include "gen.h"
#include "scene.h"

namespace {

using scene::Paint;
using scene::RoomPlan;

void PaintPicture(gen::Pack& pack, const RoomPlan& plan, int number, bool night, int variant) {
  scene::Size s = scene::Stored(number, scene::kW, scene::kH);
  gen::Canvas canvas(s.w, s.h);
  cairo_t* cr = canvas.cr();
  if (s.w != scene::kW || s.h != scene::kH) cairo_scale(cr, double(s.w) / scene::kW, double(s.h) / scene::kH);
  // Opaque from the start: an uncovered pixel would read as black, which shows as white.
  cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
  cairo_paint(cr);
  gen::Rng rng(uint64_t(plan.room) * 7919u + 101u);
  scene::Look look;
  look.night = night;
  look.indoor = plan.area == AREA_INDOOR || plan.area == AREA_CELLAR || plan.area == AREA_VAULT ||
                plan.area == AREA_CAVE;
  Paint p{cr, look, &rng, &plan, variant};
  switch (plan.area) {
    case AREA_INDOOR: scene::PaintIndoor(p); break;
    case AREA_GARDEN: scene::PaintGarden(p); break;
    case AREA_CELLAR: scene::PaintCellar(p); break;
    case AREA_CAVE: scene::PaintCave(p); break;
    case AREA_VAULT: scene::PaintVault(p); break;
    case AREA_BAMBOO: scene::PaintBamboo(p); break;
    case AREA_GRASSLAND: scene::PaintGrassland(p); break;
    case AREA_YARD: scene::PaintYard(p); break;
    default: scene::PaintSky(p); break;
  }
  scene::Emit(pack, number, canvas.PngKeyed());
}

void PaintRoom(gen::Pack& pack, int room) {
  RoomPlan plan = scene::PlanOf(room);
  if (plan.pair) {
    PaintPicture(pack, plan, plan.firstPicture, false, 0);
    PaintPicture(pack, plan, plan.firstPicture + 1, true, 0);
    return;
  }
  PaintPicture(pack, plan, plan.firstPicture, false, 0);
  if (plan.alternate != 0) PaintPicture(pack, plan, plan.alternate, false, 1);
}

constexpr int kShares = 16;

// Rooms are dealt round the shares so every thread gets a mix of plain and busy rooms.
void PaintShare(gen::Pack& pack, int share) {
  for (int room = 1; room <= 164; ++room)
    if (room % kShares == share) PaintRoom(pack, room);
}

#define QUORVEL_BACKGROUND_SHARE(k)                                        \
  void Backgrounds##k(gen::Pack& pack) { PaintShare(pack, k); }            \
  QUORVEL_GEN_SECTION("backgrounds " #k, Backgrounds##k)

QUORVEL_BACKGROUND_SHARE(0);
QUORVEL_BACKGROUND_SHARE(1);
QUORVEL_BACKGROUND_SHARE(2);
QUORVEL_BACKGROUND_SHARE(3);
QUORVEL_BACKGROUND_SHARE(4);
QUORVEL_BACKGROUND_SHARE(5);
QUORVEL_BACKGROUND_SHARE(6);
QUORVEL_BACKGROUND_SHARE(7);
QUORVEL_BACKGROUND_SHARE(8);
QUORVEL_BACKGROUND_SHARE(9);
QUORVEL_BACKGROUND_SHARE(10);
QUORVEL_BACKGROUND_SHARE(11);
QUORVEL_BACKGROUND_SHARE(12);
QUORVEL_BACKGROUND_SHARE(13);
QUORVEL_BACKGROUND_SHARE(14);
QUORVEL_BACKGROUND_SHARE(15);

}  // namespace
