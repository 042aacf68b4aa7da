// The player and the guards: every frame of every family posed from one jointed figure
// (figure_model.h), drawn at display scale and stretched to the stored size so that the
// game's nearest-neighbour scaling shows the same figure, standing on the same floor.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "canvas.h"
#include "core/catalogue.h"
#include "figure_model.h"
#include "gen.h"

namespace {

using fig::Limb;
using fig::Pose;

// Screen line the soles rest on, and where each family's frame sits on screen.
constexpr double kFloor = 580;
// Subtracting one of these from kFloor gives the floor row inside a frame: 580 - 350 = 230 for the
// player, 580 - 330 = 250 for the guards. Changing either moves the figures up or down within
// their frames.
constexpr double kPlayerTop = 350, kGuardTop = 330;

// The figure is posed and measured in shown pixels, but the picture is made at the stored size.
// The two ratios need not agree: the player's run is stretched 335/170 across and 456/240 down.
struct FamilySize {
  int sw, sh;  // stored
  int dw, dh;  // shown
};

// Sizes: the catalogue's where it has them, otherwise the family's known ones.
FamilySize SizeOf(int number, FamilySize fallback) {
  // The shown size is read only together with a valid stored size. A catalogue entry with a stored
  // size alone gives a mix: stored from the catalogue, shown from the fallback.
  const SpriteSpec* s = FindSprite(number);
  if (s && s->width > 0 && s->height > 0) {
    fallback.sw = s->width;
    fallback.sh = s->height;
    if (s->shownWidth > 0 && s->shownHeight > 0) {
      fallback.dw = s->shownWidth;
      fallback.dh = s->shownHeight;
    }
  }
  return fallback;
}

// One key pose of an action: frame index, pose, and where the hip sits in the frame
// (display px from the frame's left edge) facing left and facing right.
struct Key {
  double i;
  Pose pose;
  // These are wishes, not final positions: FitAnchor shifts the hip when the pose would leave the
  // frame.
  double axL, axR;
  double floorY = -1;  // frame row of the floor; -1 = the family's
};

// Sets the angles only and leaves the other Pose fields at their defaults. Open, Hold and Lift
// take the pose by value and return a changed copy, so they can be nested inside the key tables.
Pose P(double torso, double head, Limb an, Limb af, Limb ln, Limb lf) {
  Pose p;
  p.torso = torso;
  p.head = head;
  p.armNear = an;
  p.armFar = af;
  p.legNear = ln;
  p.legFar = lf;
  return p;
}
// Both fists are always written: Open(p, 0) sets the near one to 0 and the far one to 1, while
// Open(p, 0, 0) sets both to 0.
Pose Open(Pose p, double near, double far = 1) {
  p.fistNear = near;
  p.fistFar = far;
  return p;
}
Pose Hold(Pose p, int what) {
  p.holding = what;
  return p;
}
Pose Lift(Pose p, double lift) {
  p.lift = lift;
  return p;
}

// A pose placed in its frame: ax is the hip's column and floorY the row of the floor, both in
// shown pixels.
struct Posed {
  Pose pose;
  double ax;
  double floorY;
};

// Frame 0 of a family is its own key (it is shown only at the end of an action, or
// never); frames from 1 on interpolate between the keys from 1 on.
Posed FromKeys(const std::vector<Key>& keys, int i, bool right, double familyFloor) {
  auto pick = [&](const Key& k) {
    return Posed{k.pose, right ? k.axR : k.axL, k.floorY >= 0 ? k.floorY : familyFloor};
  };
  if (i == 0) {
    for (const Key& k : keys)
      if (k.i == 0) return pick(k);
  }
  // Finds the last key at or before i and the first key at or after it. This relies on the keys
  // being listed in ascending order, with at least one key from 1 on.
  const Key* a = nullptr;
  const Key* b = nullptr;
  for (const Key& k : keys) {
    // Key 0 must not take part here, or frame 1 of a table whose next key comes later would be
    // blended from the resting pose.
    if (k.i < 1 && i >= 1) continue;
    if (k.i <= i) a = &k;
    if (k.i >= i && !b) b = &k;
  }
  // Outside the range of the keys the nearest key is held. When i falls exactly on a key, both
  // pointers meet there and it is returned as it is, which also avoids dividing by zero below.
  if (!a) a = b;
  if (!b) b = a;
  if (a == b) return pick(*a);
  // Kneel frame 3 lies between keys 1 and 5, so the eased fraction is taken at (3 - 1) / (5 - 1) =
  // 0.5. Pose, hip and floor row share the same t and so move together.
  double t = fig::Ease((i - a->i) / (b->i - a->i));
  Posed pa = pick(*a), pb = pick(*b);
  return Posed{fig::Lerp(pa.pose, pb.pose, t), pa.ax + (pb.ax - pa.ax) * t, pa.floorY + (pb.floorY - pa.floorY) * t};
}

// ---- gaits (run and walk) ----

struct Gait {
  int frames;
  // Together with frames and stance this fixes the stride, so it has to match the speed at which
  // the ground really moves, or planted feet will appear to slide.
  double speed;    // px per frame the ground moves under the figure
  // Below 0.5 there are moments with both feet in the air, as in the run's 0.32; above 0.5 both
  // feet are down for a while, as in the walk's 0.56.
  double stance;   // share of the cycle a foot is planted
  double hip;      // hip height
  double bob;
  double lift;     // swing foot height
  double lean;
  double armSwing, elbow, elbowSwing;
};

// Builds one moment of a gait from phase 0 to 1, where phase 0 is the near foot landing. The feet
// are placed first, then the hip is lowered until the planted legs reach, and LegReach turns hip
// and ankle positions into leg angles. The floor is y = 0 and up is negative.
Pose GaitPose(const fig::Look& look, const Gait& g, double phase) {
  const double s = look.scale;
  const double ankleH = 9 * s, reach = (56 + 53) * s * 0.985;
  // Half the ground covered while a foot is planted. For the run it is 9 * 30 * 0.32 / 2 = 43.2:
  // the foot goes from 43.2 ahead of the hip to 43.2 behind in 9.6 frames, which is 9 px a frame.
  const double U = g.speed * g.frames * g.stance / 2;
  // The bob runs twice per cycle, once for each foot, and is lowest in the middle of a stance: the
  // run's hip ranges from 107 to 113 before the limit below.
  double hip = g.hip - g.bob * std::cos(4 * M_PI * (phase - g.stance / 2));
  struct Foot {
    double u, y, pitch;
    bool planted;
  } feet[2];
  for (int f = 0; f < 2; ++f) {
    // The far foot does the same as the near one half a cycle later.
    double ph = std::fmod(phase + 0.5 * f, 1.0);
    Foot& ft = feet[f];
    if (ph < g.stance) {
      double q = ph / g.stance;
      // The foot moves back at a constant rate while planted, so it stays fixed relative to the
      // moving ground.
      ft.u = U - 2 * U * q;
      // The foot lands toes up at 12 degrees, is flat from 15% to 75% of the stance, then tips to
      // -28 degrees as the heel leaves the floor.
      ft.pitch = q < 0.15 ? 12 * (1 - q / 0.15) : (q > 0.75 ? -28 * (q - 0.75) / 0.25 : 0);
      // Heel strike rolls on the heel, push-off on the toes: the ankle rises with the pitch.
      ft.y = -ankleH - 2 - (ft.pitch < 0 ? 17 * s * std::sin(-ft.pitch * M_PI / 180) : 5 * s * std::sin(ft.pitch * M_PI / 180));
      ft.planted = true;
    } else {
      double q = (ph - g.stance) / (1 - g.stance);
      double e = q * q * (3 - 2 * q);
      // Runs from -U to U, so the swing begins and ends where the stance ends and begins. The two
      // 8 * s terms cancel at q = 1 but leave the foot already moving backwards as it lands.
      ft.u = -U + (2 * U + 8 * s) * e - 8 * s * q * q * q;
      // Heel kicks up behind early in the swing, then the foot reaches forward.
      double up = std::sin(M_PI * std::pow(q, 0.7));
      // The power of 0.7 brings the highest point forward to about 37% of the swing.
      ft.y = -ankleH - g.lift * up;
      // The swing starts at the -28 degrees that push-off ended with and finishes at the 12
      // degrees of the heel strike.
      ft.pitch = q < 0.5 ? -28 - 20 * std::sin(M_PI * q) : -28 + 40 * (q - 0.5) / 0.5;
      ft.planted = false;
    }
    // A planted foot limits the hip to the height from which a nearly straight leg still reaches
    // it. At scale 1 and u = 43.2 that is 9 + sqrt(107.365² - 43.2²), about 107.3. The inner max
    // keeps the root valid when the foot is out of reach.
    if (ft.planted) hip = std::min(hip, ankleH + std::sqrt(std::max(0.0, reach * reach - ft.u * ft.u)));
  }
  Pose p;
  p.ground = false;
  p.hipX = 0;
  p.hipY = -hip;
  p.torso = g.lean + 2 * std::cos(4 * M_PI * phase);
  p.head = -g.lean * 0.6;
  // u counts forward, but the pose is built facing left, so it is negated to become x.
  p.legNear = fig::LegReach(look, 0, -hip, -feet[0].u, feet[0].y, feet[0].pitch);
  p.legFar = fig::LegReach(look, 0, -hip, -feet[1].u, feet[1].y, feet[1].pitch);
  // Each arm swings against the leg on its own side: at phase 0 the near foot is in front, the
  // near arm is fully back and the far arm fully forward.
  double sw = std::cos(2 * M_PI * phase);
  p.armNear = {-g.armSwing * sw, g.elbow - g.elbowSwing * sw, 0};
  p.armFar = {g.armSwing * sw, g.elbow + g.elbowSwing * sw, 0};
  // Nothing may sink through the floor.
  double low = fig::Solve(look, p).lowest;
  // Moves the hip, and the figure with it, up until its lowest point is 1 px above the floor line:
  // a lowest point of 3 raises it by 4.
  if (low > -1) p.hipY -= low + 1;
  return p;
}

// ---- player ----

const fig::Look kPlayer = fig::PlayerLook();

// Serves as the run's frame 0 and as the first pose of the death.
Pose Stand() { return P(3, -2, {-4, 10, 0}, {6, 12, 0}, {5, 3, 0}, {-4, 2, 0}); }
// Fighting stance: fists up, feet apart.
Pose Stance() { return P(6, -4, {30, 110, 0}, {40, 100, 0}, {16, 10, 0}, {-14, 6, 0}); }
// Deep squat on the toes, hands down in front of the knees: searching low.
Pose Crouch() {
  return Open(P(34, -22, {10, 20, 0}, {5, 30, 0}, {100, 150, -25}, {85, 150, -40}), 0, 0);
}

// The 30 frames are one full cycle; the standing frame in front of them is not counted.
const Gait kRun{30, 9, 0.32, 110, 3, 44, 17, 50, 86, 16};

// The values index kPlayerFamilies, so the table must keep this order and NFAM must stay last.
enum Fam { RUN, KNEEL, PUNCH, LOW, KICK, THROW, JUMP, DIE, NFAM };

struct PlayerFamily {
  Fam fam;
  // Each side takes count numbers in a row: the run uses 1 to 31 facing left and 32 to 62 facing
  // right.
  int left, right;  // first numbers
  int count;
  FamilySize size;
  // Sets the floor row as kFloor - top. The low punch starts 70 lower because its frame is
  // shorter, which puts its floor at row 160 of 165.
  double top;  // screen y of the frame at rest
};

const PlayerFamily kPlayerFamilies[NFAM] = {
    {RUN, 1, 32, 31, {335, 456, 170, 240}, kPlayerTop},
    {KNEEL, 63, 73, 10, {200, 451, 112, 238}, kPlayerTop},
    {PUNCH, 83, 93, 10, {324, 433, 170, 240}, kPlayerTop},
    {LOW, 103, 113, 10, {332, 299, 175, 165}, kPlayerTop + 70},
    {KICK, 123, 133, 10, {367, 436, 192, 241}, kPlayerTop},
    {THROW, 143, 153, 10, {207, 457, 108, 252}, kPlayerTop - 15},
    {JUMP, 163, 173, 10, {270, 429, 142, 237}, kPlayerTop},
    {DIE, 243, 253, 10, {379, 434, 198, 236}, kPlayerTop},
};

// The tables are built once, on the first call, and live until the program ends, so the returned
// reference stays valid. RUN has no table and would fall to the default, so PlayerFrame handles it
// before calling this.
const std::vector<Key>& PlayerKeys(Fam f) {
  static const std::vector<Key> kneel = {
      {0, P(6, -3, {-4, 14, 0}, {8, 16, 0}, {12, 6, 0}, {-8, 4, 0}), 64, 62},
      {1, P(8, -4, {-6, 12, 0}, {0, 14, 0}, {10, 14, 0}, {-2, 12, 0}), 80, 76},
      {5, Open(P(22, -12, {0, 20, 0}, {6, 24, 0}, {60, 96, -10}, {44, 92, -20}), 0, 0), 84, 50},
      {9, Crouch(), 86, 28},
  };
  static const std::vector<Key> punch = {
      {0, P(4, -3, {0, 40, 0}, {10, 40, 0}, {9, 5, 0}, {-8, 3, 0}), 88, 70},
      {1, Stance(), 87, 77},
      {4, P(2, -4, {-30, 120, 0}, {60, 80, 0}, {18, 10, 0}, {-16, 6, 0}), 88, 75},
      {9, P(4, -8, {92, 0, 0}, {-20, 120, 0}, {22, 12, 0}, {-22, 5, 0}), 92, 72},
  };
  static const std::vector<Key> low = {
      {0, Crouch(), 106, 8},
      {1, Crouch(), 106, 8},
      {3, P(28, -18, {-20, 110, 0}, {40, 60, 0}, {100, 150, -25}, {85, 150, -40}), 106, 8},
      {9, P(18, -16, {88, 6, 0}, {-30, 120, 0}, {96, 140, -25}, {80, 154, -40}), 106, 8},
  };
  static const std::vector<Key> kick = {
      {0, P(4, -2, {4, 30, 0}, {14, 30, 0}, {10, 5, 0}, {-6, 3, 0}), 96, 84},
      {1, Stance(), 89, 79},
      {4, P(-6, 4, {20, 90, 0}, {40, 90, 0}, {100, 120, -15}, {-6, 6, 0}), 97, 79},
      {6, P(-14, 10, {0, 70, 0}, {55, 70, 0}, {128, 100, 0}, {-9, 7, 0}), 104, 79},
      {7, P(-20, 14, {-20, 60, 0}, {62, 60, 0}, {136, 70, 15}, {-10, 7, 0}), 106, 79},
      {9, P(-28, 20, {-40, 40, 0}, {70, 40, 0}, {140, 4, 30}, {-12, 8, 0}), 100, 78},
  };
  static const std::vector<Key> thr = {
      {0, P(4, -2, {0, 14, 0}, {8, 14, 0}, {6, 4, 0}, {-4, 3, 0}), 74, 33},
      {1, Hold(P(4, -2, {20, 100, 0}, {10, 20, 0}, {7, 5, 0}, {-5, 4, 0}), fig::HOLD_STAR), 83, 33},
      {3, Hold(P(4, -2, {106, 80, 0}, {40, 30, 0}, {8, 6, 0}, {-6, 5, 0}), fig::HOLD_STAR), 80, 33},
      {4, Hold(P(2, 0, {104, 78, 0}, {45, 30, 0}, {9, 6, 0}, {-6, 6, 0}), fig::HOLD_STAR), 79, 33},
      {5, P(8, -6, {70, 124, 0}, {10, 30, 0}, {10, 8, 0}, {-6, 8, 0}), 78, 33},
      {6, P(11, -9, {50, 95, 0}, {-2, 35, 0}, {10, 10, 0}, {-4, 15, -8}), 76, 33},
      {7, Open(P(14, -12, {30, 15, 0}, {-14, 40, 0}, {10, 12, 0}, {-3, 22, -15}), 0), 75, 33},
      {9, Open(P(10, -8, {20, 10, 0}, {-6, 30, 0}, {8, 8, 0}, {-5, 12, -8}), 0), 74, 33},
  };
  static const std::vector<Key> jump = {
      {0, P(6, -3, {0, 24, 0}, {10, 26, 0}, {12, 14, 0}, {-6, 12, 0}), 85, 73, 230},
      {1, P(26, -18, {-50, 20, 0}, {-40, 20, 0}, {48, 84, 0}, {36, 80, 0}), 85, 78, 236},
      {2, Lift(P(10, -6, {-40, 20, 0}, {-50, 20, 0}, {14, 26, -30}, {2, 28, -30}), 1), 85, 78, 236},
      {5, Lift(P(14, -8, {20, 90, 0}, {10, 90, 0}, {76, 104, -10}, {64, 108, -10}), 40), 85, 76, 236},
      {9, Lift(P(26, -14, {0, 120, 0}, {-10, 120, 0}, {100, 142, 8}, {90, 140, 8}), 64), 85, 75, 236},
  };
  static const std::vector<Key> die = {
      {0, Stand(), 85, 78},
      {1, Open(P(-18, -22, {110, 30, 0}, {90, 30, 0}, {8, 4, 0}, {-8, 4, 0}), 0, 0), 85, 80},
      {3, Open(P(-8, 12, {30, 30, 0}, {20, 30, 0}, {24, 34, 0}, {-4, 44, 0}), 0, 0), 83, 92},
      {5, Open(P(6, 22, {8, 12, 0}, {4, 14, 0}, {12, 118, -60}, {2, 114, -60}), 0, 0), 82, 104},
      {7, Open(P(-48, -10, {20, 20, 0}, {40, 20, 0}, {70, 150, -40}, {60, 140, -40}), 0, 0), 84, 110},
      {9, Open(P(-88, 40, {90, 6, 0}, {96, 10, 0}, {164, 150, 0}, {158, 146, 0}), 0, 0), 84, 112},
  };
  switch (f) {
    case KNEEL: return kneel;
    case PUNCH: return punch;
    case LOW: return low;
    case KICK: return kick;
    case THROW: return thr;
    case JUMP: return jump;
    default: return die;
  }
}

// Run frames 1 to 30 get phases 0 to 29/30, so the step from frame 30 back to frame 1 is as large
// as the others. The divisor has to agree with kRun.frames.
Posed PlayerFrame(const PlayerFamily& fam, int i, bool right) {
  double floorY = kFloor - fam.top;
  if (fam.fam == RUN) {
    double ax = right ? 78 : 85;
    if (i == 0) return {Stand(), ax, floorY};
    Pose p = GaitPose(kPlayer, kRun, (i - 1) / 30.0);
    return {p, ax, floorY};
  }
  return FromKeys(PlayerKeys(fam.fam), i, right, floorY);
}

// ---- guards ----

const Gait kWalk{25, 7, 0.56, 125, 0, 18, 3, 24, 16, 8};

// As with the player, these values index kGuardFamilies and must follow its order.
enum GFam { G_WALK, G_THROW, G_KICK, G_FALL, NGFAM };

struct GuardFamily {
  GFam fam;
  // States are numbered from 1 across all families: the walk has 1 to 25 facing left and 26 to 50
  // facing right, and the throw goes on at 51.
  int firstState;  // left-facing first state; right-facing follows
  int count;
  FamilySize size;
};

const GuardFamily kGuardFamilies[NGFAM] = {
    {G_WALK, 1, 25, {294, 420, 175, 250}},
    {G_THROW, 51, 10, {268, 433, 160, 258}},
    {G_KICK, 71, 18, {263, 428, 157, 255}},
    {G_FALL, 107, 11, {353, 442, 184, 243}},
};

Pose GStand() { return P(3, -2, {-4, 10, 0}, {6, 12, 0}, {4, 3, 0}, {-4, 2, 0}); }

// Built once and kept, like the player's tables. The walk has no keys here and would get the fall,
// so GuardFrame deals with it first.
const std::vector<Key>& GuardKeys(GFam f) {
  static const std::vector<Key> thr = {
      {0, GStand(), 87, 88},
      {1, Hold(P(4, -2, {-20, 40, 0}, {10, 20, 0}, {8, 4, 0}, {-8, 4, 0}), fig::HOLD_KNIFE), 87, 88},
      {2, Hold(P(0, -1, {40, 110, 0}, {25, 25, 0}, {10, 5, 0}, {-10, 5, 0}), fig::HOLD_KNIFE), 87, 88},
      {3, Hold(P(-4, 0, {94, 86, 0}, {40, 30, 0}, {12, 6, 0}, {-12, 5, 0}), fig::HOLD_KNIFE), 87, 88},
      {4, Hold(P(-8, 2, {102, 84, 0}, {50, 24, 0}, {14, 6, 0}, {-14, 6, 0}), fig::HOLD_KNIFE), 87, 88},
      {5, Open(P(10, -8, {95, 70, 0}, {10, 40, 0}, {16, 8, 0}, {-16, 8, 0}), 0), 87, 88},
      {6, Open(P(10, -8, {55, 85, 0}, {-5, 40, 0}, {15, 9, 0}, {-14, 11, -4}), 0), 87, 84},
      {7, Open(P(10, -8, {40, 10, 0}, {-20, 40, 0}, {14, 10, 0}, {-12, 14, -8}), 0), 87, 84},
      {9, P(6, -4, {10, 24, 0}, {6, 24, 0}, {8, 5, 0}, {-6, 4, 0}), 87, 88},
  };
  static const std::vector<Key> kick = {
      {0, GStand(), 131, 26},
      {1, P(6, -4, {20, 100, 0}, {30, 100, 0}, {10, 6, 0}, {-8, 4, 0}), 131, 26},
      {4, P(2, -2, {20, 100, 0}, {40, 95, 0}, {92, 112, -10}, {-4, 6, 0}), 131, 26},
      {7, P(4, -4, {-20, 60, 0}, {40, 80, 0}, {92, 2, 70}, {-6, 6, 0}), 131, 26},
      {11, P(4, -4, {-20, 60, 0}, {40, 80, 0}, {93, 2, 70}, {-6, 6, 0}), 131, 26},
      {14, P(2, -2, {20, 100, 0}, {40, 95, 0}, {84, 104, -10}, {-4, 6, 0}), 131, 26},
      {17, P(4, -2, {10, 40, 0}, {20, 40, 0}, {8, 4, 0}, {-6, 3, 0}), 131, 26},
  };
  static const std::vector<Key> fall = {
      {0, GStand(), 87, 88},
      {1, Open(P(-16, -20, {100, 20, 0}, {80, 24, 0}, {6, 4, 0}, {-8, 4, 0}), 0, 0), 86, 90},
      {2, Open(P(-24, -12, {110, 20, 0}, {96, 24, 0}, {14, 10, 0}, {-18, 10, 0}), 0, 0), 84, 94},
      {3, Open(P(-20, 4, {60, 30, 0}, {50, 30, 0}, {34, 62, 0}, {14, 70, 0}), 0, 0), 80, 98},
      {4, Open(P(-30, 6, {40, 30, 0}, {50, 30, 0}, {72, 112, 0}, {60, 102, 0}), 0, 0), 76, 104},
      {6, Open(P(-58, 6, {30, 20, 0}, {60, 20, 0}, {100, 110, 0}, {86, 100, 0}), 0, 0), 72, 108},
      {8, Open(P(-80, 20, {84, 10, 0}, {100, 20, 0}, {150, 132, 0}, {140, 122, 0}), 0, 0), 70, 113},
      {10, Open(P(-88, 40, {90, 6, 0}, {96, 10, 0}, {164, 150, 0}, {158, 146, 0}), 0, 0), 68, 116},
  };
  switch (f) {
    case G_THROW: return thr;
    case G_KICK: return kick;
    default: return fall;
  }
}

Posed GuardFrame(const fig::Look& look, const GuardFamily& fam, int i, bool right) {
  // The fall's frames are only 243 high, so the usual floor row 250 would lie below them; their
  // bottom edge is the floor instead.
  double floorY = fam.fam == G_FALL ? fam.size.dh : kFloor - kGuardTop;
  if (fam.fam == G_WALK) {
    // Unlike the run, the walk has no standing frame: frame 0 is already phase 0, and all 25
    // frames belong to the cycle.
    Pose p = GaitPose(look, kWalk, i / 25.0);
    return {p, right ? 88.0 : 87.0, floorY};
  }
  return FromKeys(GuardKeys(fam.fam), i, right, floorY);
}

// ---- rendering ----

// Keeps the whole figure inside its frame: moves the anchor no more than needed.
double FitAnchor(const fig::Look& look, const Posed& posed, bool right, int frameW) {
  fig::Skeleton k = fig::Solve(look, posed.pose);
  // The extents are relative to the hip of a left-facing figure, so facing right swaps and mirrors
  // them. With a width of 170, minX -95 and maxX 30, facing left gives a range of 96 to 138, and a
  // wish of 85 becomes 96.
  double lo = right ? 1 + k.maxX : 1 - k.minX;
  double hi = right ? frameW - 2 + k.minX : frameW - 2 - k.maxX;
  // A figure wider than its frame is centred, so both sides lose the same amount. std::clamp also
  // requires lo not to exceed hi.
  if (lo > hi) return (lo + hi) / 2;
  return std::clamp(posed.ax, lo, hi);
}

// Black-keyed PNG like Canvas::PngKeyed, with the shading rounded to a few levels per
// channel: the figures keep their look and the pictures pack much smaller.
std::vector<uint8_t> KeyedPng(const gen::Canvas& c) {
  std::vector<uint8_t> px = c.Rgba();
  const int step = 3;
  for (size_t i = 0; i < px.size(); i += 4) {
    // Edge pixels become either fully clear or fully opaque; clear ones are set to black, the key
    // colour.
    if (px[i + 3] < 128) {
      px[i] = px[i + 1] = px[i + 2] = px[i + 3] = 0;
      continue;
    }
    for (int k = 0; k < 3; ++k) {
      // Rounds to the nearest multiple of 3: 100 becomes 99 and 101 becomes 102. The lower limit
      // of 1 keeps opaque black from turning into the key colour.
      int v = (px[i + k] + step / 2) / step * step;
      px[i + k] = uint8_t(std::clamp(v, 1, 255));
    }
    px[i + 3] = 255;
  }
  return gen::EncodePng(px.data(), c.width(), c.height(), true);
}

// Passing rgbaOut requires QUORVEL_FIGURE_DUMP to be set, since the dump path is built from it
// unchecked; the callers pass it only then. It receives the canvas pixels before the rounding and
// keying.
std::vector<uint8_t> RenderFrame(int number, const fig::Look& look, const Posed& posed, bool right,
                                 FamilySize sz, std::vector<uint8_t>* rgbaOut) {
  gen::Canvas c(sz.sw, sz.sh);
  cairo_t* cr = c.cr();
  // From here on drawing is in shown pixels, so poses, anchors and floor rows need no conversion
  // to the stored size.
  cairo_scale(cr, double(sz.sw) / sz.dw, double(sz.sh) / sz.dh);
  fig::Draw(cr, look, posed.pose, posed.ax, posed.floorY, right);
  std::vector<uint8_t> png = KeyedPng(c);
  if (rgbaOut) {
    *rgbaOut = c.Rgba();
    std::string path = std::string(std::getenv("QUORVEL_FIGURE_DUMP")) + "/" + std::to_string(number) + ".png";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(png.data(), 1, png.size(), f);
      std::fclose(f);
    }
  }
  return png;
}

// Debug strips: QUORVEL_FIGURE_DUMP=dir writes each family as one picture of its frames
// at display size (sampled like the game samples), on a dim ground with the floor line.
struct Strip {
  // Names both the picture and the text report. The vectors below run in parallel, with one
  // element per frame.
  std::string name;
  double top;  // screen y of the frames
  std::vector<std::vector<uint8_t>> frames;
  std::vector<FamilySize> sizes;
  std::vector<double> tops;
  std::vector<std::string> notes;
};

void WriteStrip(const Strip& s) {
  const char* dir = std::getenv("QUORVEL_FIGURE_DUMP");
  if (!dir || s.frames.empty()) return;
  int cellW = 0;
  // The 12 extra pixels leave a margin of 6 on each side of the widest frame.
  for (auto& z : s.sizes) cellW = std::max(cellW, z.dw + 12);
  const int y0 = 270, h = 620 - y0;  // screen rows shown
  // Rounds up, so the run's 31 frames take (31 + 7) / 8 = 4 rows.
  const int perRow = 8, rows = (int(s.frames.size()) + perRow - 1) / perRow;
  const int W = cellW * perRow, H = h * rows;
  std::vector<uint8_t> px(size_t(W) * H * 4);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      uint8_t* p = &px[(size_t(y) * W + x) * 4];
      bool floor = y % h + y0 >= kFloor;
      p[0] = floor ? 70 : 40;
      p[1] = floor ? 64 : 46;
      p[2] = floor ? 60 : 70;
      p[3] = 255;
    }
  std::string report;
  for (size_t f = 0; f < s.frames.size(); ++f) {
    const FamilySize& z = s.sizes[f];
    const auto& img = s.frames[f];
    int lowest = -1, minX = z.dw, maxX = -1, minY = z.dh;
    for (int dy = 0; dy < z.dh; ++dy)
      for (int dx = 0; dx < z.dw; ++dx) {
        int sx = dx * z.sw / z.dw, sy = dy * z.sh / z.dh;
        const uint8_t* q = &img[(size_t(sy) * z.sw + sx) * 4];
        if (q[3] < 128) continue;
        // Measured before the band check below, so the report also covers pixels that do not show
        // in the strip.
        lowest = std::max(lowest, dy);
        minY = std::min(minY, dy);
        minX = std::min(minX, dx);
        maxX = std::max(maxX, dx);
        int X = int(f) % perRow * cellW + 6 + dx, Y = int(s.tops[f]) + dy - y0;
        // Has to be tested before the row offset is added; otherwise a pixel above or below its
        // band would land in a neighbouring row of frames.
        if (Y < 0 || Y >= h) continue;
        Y += int(f) / perRow * h;
        uint8_t* p = &px[(size_t(Y) * W + X) * 4];
        p[0] = q[0];
        p[1] = q[1];
        p[2] = q[2];
      }
    char line[200];
    // "feet" is the screen line just under the lowest opaque pixel, so a figure on the floor reads
    // about 580. The CLIP marks mean that the figure touches the first or last column.
    std::snprintf(line, sizeof line, "%s[%zu] feet %d x %d..%d top %d%s%s %s\n", s.name.c_str(), f,
                  int(s.tops[f]) + lowest + 1, minX, maxX, minY, minX == 0 ? " CLIP-L" : "",
                  maxX == z.dw - 1 ? " CLIP-R" : "", f < s.notes.size() ? s.notes[f].c_str() : "");
    report += line;
    // Frame outline ticks at the cell's corners.
    for (int k = 0; k < 6; ++k) {
      int X = int(f) % perRow * cellW + 6, Y = int(s.tops[f]) - y0;
      for (int e : {0, z.dw - 1}) {
        for (int yy : {Y + k, Y + z.dh - 1 - k}) {
          if (yy < 0 || yy >= h) continue;
          yy += int(f) / perRow * h;
          uint8_t* p = &px[(size_t(yy) * W + X + e) * 4];
          p[0] = 200, p[1] = 200, p[2] = 80;
        }
      }
    }
  }
  auto png = gen::EncodePng(px.data(), W, H, false);
  std::string path = std::string(dir) + "/" + s.name + ".png";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
  }
  if (FILE* f = std::fopen((std::string(dir) + "/" + s.name + ".txt").c_str(), "w")) {
    std::fputs(report.c_str(), f);
    std::fclose(f);
  }
}

void PlayerFamilySection(gen::Pack& pack, Fam which) {
  const PlayerFamily& fam = kPlayerFamilies[which];
  const bool dump = std::getenv("QUORVEL_FIGURE_DUMP") != nullptr;
  for (int side = 0; side < 2; ++side) {
    bool right = side == 1;
    Strip strip;
    strip.name = std::string("player_") + std::to_string(right ? fam.right : fam.left);
    for (int i = 0; i < fam.count; ++i) {
      int number = (right ? fam.right : fam.left) + i;
      FamilySize sz = SizeOf(number, fam.size);
      Posed posed = PlayerFrame(fam, i, right);
      // Kept so that the note can show how far FitAnchor moved the hip from the key's wish.
      double want = posed.ax;
      posed.ax = FitAnchor(kPlayer, posed, right, sz.dw);
      std::vector<uint8_t> rgba;
      pack.AddPicture(number, RenderFrame(number, kPlayer, posed, right, sz, dump ? &rgba : nullptr));
      if (dump) {
        strip.frames.push_back(std::move(rgba));
        strip.sizes.push_back(sz);
        double top = fam.top;
        // The strip raises each jump frame by 6 px. Frame 1 then sits at 344, and its floor row of
        // 236 falls on 344 + 236 = 580.
        if (which == JUMP) top -= 6 * (i == 0 ? 0 : i);
        strip.tops.push_back(top);
        char note[64];
        std::snprintf(note, sizeof note, "hip %.0f (asked %.0f)", posed.ax, want);
        strip.notes.push_back(note);
      }
    }
    WriteStrip(strip);
  }
}

// Blue states 1 to 50 become 183 to 232 and states from 51 on start at 263, which steps over the
// player's death at 243 to 262. Red states follow without a gap from 341.
int GuardSprite(bool red, int state) {
  if (red) return 340 + state;
  return state <= 50 ? 182 + state : 212 + state;
}

void GuardFamilySection(gen::Pack& pack, GFam which) {
  const GuardFamily& fam = kGuardFamilies[which];
  const bool dump = std::getenv("QUORVEL_FIGURE_DUMP") != nullptr;
  for (int red = 0; red < 2; ++red) {
    fig::Look look = red ? fig::RedGuardLook() : fig::BlueGuardLook();
    for (int side = 0; side < 2; ++side) {
      bool right = side == 1;
      int first = fam.firstState + (right ? fam.count : 0);
      Strip strip;
      strip.name = std::string(red ? "red_" : "blue_") + std::to_string(GuardSprite(red, first));
      for (int i = 0; i < fam.count; ++i) {
        int number = GuardSprite(red, first + i);
        FamilySize fallback = fam.size;
        // The first left-facing fall frame has its own stored size; it matters only where the
        // catalogue gives none.
        if (which == G_FALL && i == 0 && !right) fallback = {263, 428, 184, 243};
        FamilySize sz = SizeOf(number, fallback);
        Posed posed = GuardFrame(look, fam, i, right);
        double want = posed.ax;
        posed.ax = FitAnchor(look, posed, right, sz.dw);
        std::vector<uint8_t> rgba;
        pack.AddPicture(number, RenderFrame(number, look, posed, right, sz, dump ? &rgba : nullptr));
        if (dump) {
          strip.frames.push_back(std::move(rgba));
          strip.sizes.push_back(sz);
          strip.tops.push_back(kGuardTop);
          char note[64];
          std::snprintf(note, sizeof note, "hip %.0f (asked %.0f)", posed.ax, want);
          strip.notes.push_back(note);
        }
      }
      WriteStrip(strip);
    }
  }
}

void PlayerRun(gen::Pack& p) { PlayerFamilySection(p, RUN); }
void PlayerKneel(gen::Pack& p) { PlayerFamilySection(p, KNEEL); }
void PlayerPunch(gen::Pack& p) { PlayerFamilySection(p, PUNCH); }
void PlayerLowPunch(gen::Pack& p) { PlayerFamilySection(p, LOW); }
void PlayerKick(gen::Pack& p) { PlayerFamilySection(p, KICK); }
void PlayerThrow(gen::Pack& p) { PlayerFamilySection(p, THROW); }
void PlayerJump(gen::Pack& p) { PlayerFamilySection(p, JUMP); }
void PlayerDie(gen::Pack& p) { PlayerFamilySection(p, DIE); }
void GuardWalk(gen::Pack& p) { GuardFamilySection(p, G_WALK); }
void GuardThrow(gen::Pack& p) { GuardFamilySection(p, G_THROW); }
void GuardKick(gen::Pack& p) { GuardFamilySection(p, G_KICK); }
void GuardFall(gen::Pack& p) { GuardFamilySection(p, G_FALL); }

}  // namespace

// The sections run at the same time on different threads. They share constant tables only, and
// each writes its own range of picture numbers.
QUORVEL_GEN_SECTION("player run", PlayerRun);
QUORVEL_GEN_SECTION("player kneel", PlayerKneel);
QUORVEL_GEN_SECTION("player punch", PlayerPunch);
QUORVEL_GEN_SECTION("player low punch", PlayerLowPunch);
QUORVEL_GEN_SECTION("player kick", PlayerKick);
QUORVEL_GEN_SECTION("player throw", PlayerThrow);
QUORVEL_GEN_SECTION("player jump", PlayerJump);
QUORVEL_GEN_SECTION("player die", PlayerDie);
QUORVEL_GEN_SECTION("guard walk", GuardWalk);
QUORVEL_GEN_SECTION("guard throw", GuardThrow);
QUORVEL_GEN_SECTION("guard kick", GuardKick);
QUORVEL_GEN_SECTION("guard fall", GuardFall);
