/*
 * Turns a pose made of joint angles into a shaded cairo drawing of a figure. Solve walks the bones
 * outward from the hip to get joint positions, measures the extent and shifts the result onto the
 * floor; Draw then paints parts over that skeleton from back to front. The parts share one scheme:
 * build a path, then let ShadePath or Flat outline and fill it, which uses the path up. Lerp and
 * LegReach work earlier, producing the angles that Solve takes in. Solve and the drawing code must
 * scale the same Build, or parts come away from their joints.
 */
#include "figure_model.h"

#include <algorithm>
#include <cmath>

namespace fig {
namespace {

constexpr double kPi = 3.14159265358979323846;
// ShadePath strokes twice this width centred on the path and fills over the inner half; Solve adds
// it to its extents. Both have to use the same value.
constexpr double kOutline = 2.0;  // display px outside every part

double Rad(double deg) { return deg * kPi / 180.0; }
double Lin(double a, double b, double t) { return a + (b - a) * t; }

// Unit vector of a limb angle: 0 points down, +90 points forward (-x).
void Dir(double deg, double* x, double* y) {
  *x = -std::sin(Rad(deg));
  *y = std::cos(Rad(deg));
}

// Segment lengths and radii of the player's build; guards scale them.
struct Build {
  double thigh = 56, shin = 53, ankleH = 9;
  double torso = 70, shoulderAt = 0.84, neck = 4, headR = 15;
  double upper = 38, fore = 33, handR = 6.5;
  double hipR = 15, chestR = 17.5;
  double thighR0 = 10.5, thighR1 = 8, shinR0 = 7.5, shinR1 = 5.5;
  double upperR0 = 7.5, upperR1 = 6, foreR0 = 6.2, foreR1 = 5;
  double footR = 5, heel = 6, toe = 18;
};

// Walks the struct as a run of doubles starting at thigh, so thigh must stay the first member and
// each member must stay a double. shoulderAt is skipped because it is a fraction of the torso, not
// a length. A new ratio would need the same exception. At scale 240/225 the thigh grows from 56 to
// about 59.7.
Build ScaledBuild(double s) {
  Build b;
  double* f = &b.thigh;
  for (size_t i = 0; i < sizeof(Build) / sizeof(double); ++i)
    if (f + i != &b.shoulderAt) f[i] *= s;
  return b;
}

Rgb Mix(Rgb a, Rgb b, double t) { return {Lin(a.r, b.r, t), Lin(a.g, b.g, t), Lin(a.b, b.b, t)}; }
Rgb Scale(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }
Rgb C(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }
void Source(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// Light falls from above and slightly behind the figure; the rim sits on that side.
constexpr double kLightX = 0.5, kLightY = -0.866;

// Outlines two circles and their common tangents. The arcs meet the tangents at an angle be either
// side of the axis, and cairo_arc itself adds the straight line from the end of the first arc to
// the start of the second. With r1 = 10.5, r2 = 8 and d = 56, be is about 87.4 degrees, so the
// larger end sweeps a little more than half a turn.
void CapsulePath(cairo_t* cr, double x1, double y1, double r1, double x2, double y2, double r2) {
  double dx = x2 - x1, dy = y2 - y1, d = std::hypot(dx, dy);
  cairo_new_path(cr);
  // When one circle lies inside the other there is no tangent and the acos below would leave its
  // domain, so the larger circle stands for the whole shape. This also covers d = 0.
  if (d < std::fabs(r1 - r2) + 0.01) {
    double r = std::max(r1, r2);
    cairo_arc(cr, r1 >= r2 ? x1 : x2, r1 >= r2 ? y1 : y2, r, 0, 2 * kPi);
    cairo_close_path(cr);
    return;
  }
  double th = std::atan2(dy, dx);
  double be = std::acos((r1 - r2) / d);
  cairo_arc(cr, x1, y1, r1, th + be, th - be + 2 * kPi);
  cairo_arc(cr, x2, y2, r2, th - be, th + be);
  cairo_close_path(cr);
}

struct Shade {
  Rgb base, hi, lo, rim, edge;
};

// Derives a part's colours from one base colour. dim darkens everything but the outline, which
// keeps far limbs as crisply edged as near ones. Guards get highlight and rim by mixing towards
// white; the player's dark cloth mixes 90% towards a fixed blue-grey instead, so a red of 20
// becomes 20 + 24 * 0.9 = 41.6 before dimming.
Shade ShadeOf(Rgb base, const Look& look, double dim) {
  Shade s;
  s.base = Scale(base, dim);
  s.hi = Scale(Mix(base, C(255, 255, 255), look.guard ? 0.28 : 0.12), dim);
  if (!look.guard) s.hi = Scale(Mix(base, C(44, 48, 66), 0.9), dim);
  s.lo = Scale(base, 0.55 * dim);
  s.rim = Scale(look.guard ? Mix(base, C(255, 255, 255), 0.5) : look.rim, dim);
  s.edge = look.outline;
  return s;
}

// Fills the current path as a shaded part: outline, rim light, then the body gradient
// shifted away from the light so the rim shows as a thin crescent. cx, cy, r give the
// part's centre and size for the gradient.
void ShadePath(cairo_t* cr, const Shade& s, double cx, double cy, double r, bool rim = true) {
  // cairo_clip below consumes the current path, so a copy is kept for the second, shifted fill.
  cairo_path_t* path = cairo_copy_path(cr);
  Source(cr, s.edge);
  cairo_set_line_width(cr, 2 * kOutline);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Stroking comes before filling: the fill hides the inner half of the 4 px line and leaves 2 px
  // outside the shape.
  cairo_stroke_preserve(cr);
  Source(cr, rim ? s.rim : s.base);
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  const double rw = rim ? 2.2 : 0;
  // Moves the body by (-1.1, +1.9), away from the light, while the clip stays in place. The strip
  // left uncovered at the upper back edge shows the rim colour. Without a rim the shift is zero
  // and the body covers the part fully.
  cairo_translate(cr, -kLightX * rw, -kLightY * rw);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_pattern_t* g = cairo_pattern_create_linear(cx + kLightX * r, cy + kLightY * r, cx - kLightX * r,
                                                   cy - kLightY * r);
  cairo_pattern_add_color_stop_rgb(g, 0.0, s.hi.r, s.hi.g, s.hi.b);
  cairo_pattern_add_color_stop_rgb(g, 0.45, s.base.r, s.base.g, s.base.b);
  cairo_pattern_add_color_stop_rgb(g, 1.0, s.lo.r, s.lo.g, s.lo.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
  cairo_path_destroy(path);
}

void Capsule(cairo_t* cr, const Shade& s, double x1, double y1, double r1, double x2, double y2, double r2) {
  CapsulePath(cr, x1, y1, r1, x2, y2, r2);
  // The gradient reaches beyond the radius by 15% of the length, so long parts shade more gently:
  // a 56 px thigh of radius 10.5 gets 10.5 + 8.4 = 18.9.
  ShadePath(cr, s, (x1 + x2) / 2, (y1 + y2) / 2, std::max(r1, r2) + std::hypot(x2 - x1, y2 - y1) * 0.15);
}

void Circle(cairo_t* cr, const Shade& s, double x, double y, double r) {
  cairo_new_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  cairo_close_path(cr);
  ShadePath(cr, s, x, y, r);
}

// A flat detail drawn inside a part (no rim): a filled path with the outline colour edge.
void Flat(cairo_t* cr, Rgb fill, Rgb edge, double width) {
  // The edge is stroked first and half covered by the fill, so about half of width remains
  // visible. The closing cairo_fill clears the path.
  Source(cr, edge);
  cairo_set_line_width(cr, width);
  cairo_stroke_preserve(cr);
  Source(cr, fill);
  cairo_fill(cr);
}

}  // namespace

// Cubic with zero slope at both ends, so motion starts and stops softly. Input outside 0..1 is
// clamped; 0.25 gives 0.0625 * 2.5 = 0.156.
double Ease(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

static Limb LerpLimb(const Limb& a, const Limb& b, double t) {
  return {Lin(a.a, b.a, t), Lin(a.b, b.b, t), Lin(a.c, b.c, t)};
}

Pose Lerp(const Pose& p, const Pose& q, double t) {
  // Fields that can't be blended, ground and holding, come from p before the halfway point and
  // from q from 0.5 on. The numeric fields are overwritten below. t is not clamped here, so values
  // outside 0..1 extrapolate.
  Pose r = t < 0.5 ? p : q;
  r.hipX = Lin(p.hipX, q.hipX, t);
  r.hipY = Lin(p.hipY, q.hipY, t);
  r.lift = Lin(p.lift, q.lift, t);
  r.torso = Lin(p.torso, q.torso, t);
  r.head = Lin(p.head, q.head, t);
  // Arms swing the short way round (a wind-up behind the head is written as 200, not -160).
  auto arm = [t](Limb a, Limb b) {
    // remainder brings the difference into -180..180. From 170 to -170 it is +20 rather than -340,
    // so the arm ends at 190, the same direction as -170. Just the shoulder angle is treated this
    // way; elbow, wrist and both legs blend linearly.
    double d = std::remainder(b.a - a.a, 360.0);
    Limb r = LerpLimb(a, b, t);
    r.a = a.a + d * t;
    return r;
  };
  r.armNear = arm(p.armNear, q.armNear);
  r.armFar = arm(p.armFar, q.armFar);
  r.legNear = LerpLimb(p.legNear, q.legNear, t);
  r.legFar = LerpLimb(p.legFar, q.legFar, t);
  r.fistNear = Lin(p.fistNear, q.fistNear, t);
  r.fistFar = Lin(p.fistFar, q.fistFar, t);
  return r;
}

Look PlayerLook() {
  Look l;
  l.scale = 1;
  l.outline = C(4, 4, 7);
  l.rim = C(92, 104, 140);
  l.top = C(20, 20, 27);
  l.bottom = C(18, 18, 24);
  l.hand = C(22, 22, 30);
  l.boot = C(14, 14, 19);
  l.belt = C(46, 48, 64);
  l.buckle = C(70, 74, 92);
  l.skin = C(196, 152, 118);
  l.hat = C(20, 20, 27);
  l.badge = C(150, 40, 44);
  return l;
}

Look BlueGuardLook() {
  Look l;
  // Applied to the whole Build by ScaledBuild, making the guard about 6.7% larger than the player.
  l.scale = 240.0 / 225.0;
  l.guard = true;
  l.outline = C(14, 18, 34);
  l.top = C(52, 80, 146);
  l.bottom = C(36, 52, 98);
  l.hand = C(206, 160, 122);
  l.boot = C(34, 28, 26);
  l.belt = C(70, 50, 34);
  l.buckle = C(214, 182, 96);
  l.skin = C(206, 160, 122);
  l.hat = C(30, 44, 88);
  l.badge = C(214, 182, 96);
  return l;
}

Look RedGuardLook() {
  // Starts from the blue guard, so scale, the guard flag, skin, hand and boot colours carry over;
  // changing those there changes both guards.
  Look l = BlueGuardLook();
  l.outline = C(36, 12, 12);
  l.top = C(156, 44, 38);
  l.bottom = C(58, 48, 44);
  l.belt = C(40, 30, 28);
  l.buckle = C(196, 196, 188);
  l.helmet = true;
  l.hat = C(92, 96, 88);
  l.badge = C(196, 196, 188);
  return l;
}

// One bone step: moves len from a in the direction of a limb angle, where 0 is down and 90 is
// forward. Solve chains these calls, so each joint depends on the one before it.
static void Add(const double a[2], double len, double deg, double out[2]) {
  double x, y;
  Dir(deg, &x, &y);
  out[0] = a[0] + len * x;
  out[1] = a[1] + len * y;
}

// Absolute angles of one leg or arm, for drawing the hand and the foot.
struct LimbAngles {
  double upper, lower, end;
};

static LimbAngles ArmAngles(const Pose& p, const Limb& l) {
  (void)p;
  // Bends add up along the arm: angles 30, 40 and 10 give an upper arm at 30, a forearm at 70 and
  // a hand at 80.
  double u = l.a;
  double f = u + l.b;
  return {u, f, f + l.c};
}
static LimbAngles LegAngles(const Limb& l) {
  double t = l.a;
  // The knee bend is subtracted because a shin folds backwards: thigh 30 with bend 40 puts the
  // shin at -10. LegReach returns its bend with the same sign.
  double s = t - l.b;
  return {t, s, 90 + l.c};  // the foot's own angle: 90 lies flat, pointing forward
}

// Places joints from the hip outwards, then measures them, then grounds them. The measuring must
// use the ungrounded joints, since the floor shift is computed from their lowest point.
Skeleton Solve(const Look& look, const Pose& pose) {
  Build b = ScaledBuild(look.scale);
  Skeleton k{};
  k.headR = b.headR;
  k.hip[0] = pose.hipX;
  k.hip[1] = pose.hipY;
  Add(k.hip, b.torso, 180 - pose.torso, k.neck);  // 180 = straight up; the lean tips it forward
  Add(k.hip, b.torso * b.shoulderAt, 180 - pose.torso, k.shoulder);
  // The head centre sits 0.9 of a radius past the neck gap, 4 + 13.5 = 17.5 px at scale 1, and its
  // tilt adds to the torso's lean.
  Add(k.neck, b.neck + b.headR * 0.9, 180 - pose.torso - pose.head, k.head);
  const Limb* arms[2] = {&pose.armNear, &pose.armFar};
  const Limb* legs[2] = {&pose.legNear, &pose.legFar};
  for (int i = 0; i < 2; ++i) {
    LimbAngles a = ArmAngles(pose, *arms[i]);
    Add(k.shoulder, b.upper, a.upper, k.elbow[i]);
    Add(k.elbow[i], b.fore, a.lower, k.wrist[i]);
    Add(k.wrist[i], b.handR * 0.8, a.end, k.hand[i]);
    LimbAngles g = LegAngles(*legs[i]);
    Add(k.hip, b.thigh, g.upper, k.knee[i]);
    Add(k.knee[i], b.shin, g.lower, k.ankle[i]);
    // Sole line: the foot hangs ankleH below the ankle, across the foot's own angle.
    double sole[2];
    // The foot's centre line runs ankleH - footR = 4 px below the ankle at scale 1; the radius of
    // 5 then brings the underside to the full ankleH of 9. Using g.end - 90 keeps this offset
    // square to the foot when it is pitched.
    Add(k.ankle[i], b.ankleH - b.footR, g.end - 90, sole);
    // The negative length places the heel behind the ankle, opposite to the toe.
    Add(sole, -b.heel, g.end, k.heel[i]);
    Add(sole, b.toe, g.end, k.toe[i]);
  }
  double low = -1e9;
  // y grows downwards, so the lowest point is the largest y. Elbows, hands, knees, hips and head
  // count as well as feet, which lets kneeling or lying poses rest on whichever part reaches
  // lowest.
  auto see = [&](const double p[2], double r) { low = std::max(low, p[1] + r + kOutline); };
  see(k.hip, b.hipR);
  see(k.neck, b.chestR);
  see(k.head, b.headR);
  for (int i = 0; i < 2; ++i) {
    see(k.elbow[i], b.upperR1);
    see(k.hand[i], b.handR);
    see(k.knee[i], b.thighR1);
    see(k.heel[i], b.footR);
    see(k.toe[i], b.footR);
  }
  k.lowest = low;
  double ext[3] = {1e9, -1e9, 1e9};
  auto span = [&](const double p[2], double r) {
    ext[0] = std::min(ext[0], p[0] - r - kOutline);
    ext[1] = std::max(ext[1], p[0] + r + kOutline);
    ext[2] = std::min(ext[2], p[1] - r - kOutline);
  };
  span(k.hip, b.hipR);
  span(k.neck, b.chestR);
  span(k.head, b.headR * 1.25);
  // Hood tails and cap peaks reach past the head.
  double tail[2] = {k.head[0] + b.headR * 2.15, k.head[1] + b.headR * 0.6};
  // For a torso leaning back past -45 degrees DrawHead streams the tails slightly upwards, so the
  // reserved point moves from below the head centre to above it. The two thresholds need to match.
  if (pose.torso < -45) tail[1] = k.head[1] - b.headR * 0.6;
  if (!look.guard) span(tail, 0);
  for (int i = 0; i < 2; ++i) {
    span(k.elbow[i], b.upperR0);
    span(k.hand[i], b.handR * 1.5);
    span(k.knee[i], b.thighR1);
    span(k.ankle[i], b.shinR1);
    span(k.heel[i], b.footR * 1.1 + 1);
    span(k.toe[i], b.footR + 1);
  }
  // Room for the held item on each side of the hand. The knife sets the figure: its tip lies 0.6 +
  // 3.4 = 4 hand radii out.
  if (pose.holding) span(k.hand[0], b.handR * 4);
  k.minX = ext[0];
  k.maxX = ext[1];
  k.minY = ext[2];
  if (pose.ground) {
    // Puts the lowest edge 1 px above the floor line at y = 0, then higher by lift. With low = 5
    // and lift = 20, dy is -26 and that edge lands at -21. hipY cancels out here, so it affects
    // the position just when ground is false.
    double dy = -low - 1.0 - pose.lift;
    double* pts[] = {k.hip, k.neck, k.shoulder, k.head};
    for (double* p : pts) p[1] += dy;
    for (int i = 0; i < 2; ++i) {
      // The shift moves stored joints one by one; a joint added to Skeleton must also join one of
      // these lists, or it stays behind when the figure is grounded.
      double* q[] = {k.elbow[i], k.wrist[i], k.hand[i], k.knee[i], k.ankle[i], k.heel[i], k.toe[i]};
      for (double* p : q) p[1] += dy;
    }
    k.lowest = -pose.lift;
    k.minY += dy;
  }
  return k;
}

// Solves the two-bone leg with the law of cosines and converts the result into angles that
// LegAngles turns back into the same bones. Coordinates are those before Solve's grounding shift.
// For an ankle 100 px straight below the hip at scale 1, the thigh comes out at about 22.8 degrees
// and the knee bend at about 46.9.
Limb LegReach(const Look& look, double hx, double hy, double ax, double ay, double footPitch) {
  Build b = ScaledBuild(look.scale);
  double dx = ax - hx, dy = ay - hy;
  double d = std::hypot(dx, dy);
  const double L1 = b.thigh, L2 = b.shin;
  // Limits the distance to what the bones can span, 3.01 to 108.99 px at scale 1, which also
  // prevents dividing by zero below. For a target further away the leg straightens towards it and
  // the ankle stops short.
  d = std::clamp(d, std::fabs(L1 - L2) + 0.01, L1 + L2 - 0.01);
  double base = std::atan2(dy, dx);
  double g = std::acos(std::clamp((L1 * L1 + d * d - L2 * L2) / (2 * L1 * d), -1.0, 1.0));
  // Two knee positions; the knee bends to the front (-x).
  double k1x = hx + L1 * std::cos(base + g), k2x = hx + L1 * std::cos(base - g);
  // Both signs of g reach the target; the smaller x is the knee further forward, as the figure
  // faces -x.
  double ang = k1x < k2x ? base + g : base - g;
  double kx = hx + L1 * std::cos(ang), ky = hy + L1 * std::sin(ang);
  // Back to limb angles (0 down, + forward).
  double thigh = std::atan2(-(kx - hx), ky - hy) * 180 / kPi;
  double ux = hx + (ax - hx) * 1.0, uy = hy + (ay - hy) * 1.0;
  double shin = std::atan2(-(ux - kx), uy - ky) * 180 / kPi;
  // LegAngles computes the shin as thigh minus bend, so the bend is returned as thigh minus shin.
  // The foot pitch passes through untouched.
  return {thigh, thigh - shin, footPitch};
}

// ---- drawing ----

// What the near hand holds, drawn over the hand along the forearm's line.
static void DrawHeld(cairo_t* cr, const Look& look, const Build& b, const Skeleton& k, int what) {
  const double hx = k.hand[0][0], hy = k.hand[0][1];
  // The direction runs from wrist to hand, so the wrist turn rotates the held item too.
  double dx = hx - k.wrist[0][0], dy = hy - k.wrist[0][1];
  double d = std::hypot(dx, dy);
  // With wrist and hand at the same point there is no direction to normalise, and nothing is
  // drawn.
  if (d < 1e-6) return;
  dx /= d;
  dy /= d;
  const double nx = -dy, ny = dx;
  if (what == HOLD_KNIFE) {
    // Blade past the fist, pointing on from the forearm.
    double L = b.handR * 3.4, w = b.handR * 0.45;
    double bx = hx + dx * b.handR * 0.6, by = hy + dy * b.handR * 0.6;
    cairo_new_path(cr);
    cairo_move_to(cr, bx + nx * w, by + ny * w);
    // One edge runs nearly parallel to the axis up to 80% of the length before cutting to the tip;
    // the other goes straight from tip to base, which gives a single-edged shape.
    cairo_line_to(cr, bx + dx * L * 0.8 + nx * w * 0.8, by + dy * L * 0.8 + ny * w * 0.8);
    cairo_line_to(cr, bx + dx * L, by + dy * L);
    cairo_line_to(cr, bx - nx * w, by - ny * w);
    cairo_close_path(cr);
    Flat(cr, C(196, 204, 214), look.outline, 2.0);
  } else if (what == HOLD_STAR) {
    // Four-pointed throwing star held in the fingers.
    double cx = hx + dx * b.handR * 0.9, cy = hy + dy * b.handR * 0.9, R = b.handR * 1.25;
    cairo_new_path(cr);
    for (int i = 0; i < 8; ++i) {
      // Eight corners 45 degrees apart alternate between the full radius and 38% of it, making
      // four points.
      double a = kPi / 4 * i + kPi / 8, rr = i % 2 ? R * 0.38 : R;
      double px = cx + std::cos(a) * rr, py = cy + std::sin(a) * rr;
      i == 0 ? cairo_move_to(cr, px, py) : cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
    Flat(cr, C(170, 178, 192), look.outline, 1.6);
  }
}

static void DrawArm(cairo_t* cr, const Look& look, const Build& b, const Skeleton& k, int i, double fist) {
  // Index 0 is the near limb and 1 the far one, as in Skeleton; darkening the far limb separates
  // the two where they cross.
  double dim = i == 0 ? 1.0 : 0.72;
  Shade sleeve = ShadeOf(look.top, look, dim);
  Shade hand = ShadeOf(look.hand, look, dim);
  Capsule(cr, sleeve, k.shoulder[0], k.shoulder[1], b.upperR0, k.elbow[i][0], k.elbow[i][1], b.upperR1);
  Capsule(cr, sleeve, k.elbow[i][0], k.elbow[i][1], b.foreR0, k.wrist[i][0], k.wrist[i][1], b.foreR1);
  // The hand shrinks by up to 15% as it opens, but its shape switches at 0.5, so a blended pose
  // changes from circle to paddle in one step.
  double r = b.handR * (0.85 + 0.15 * fist);
  if (fist < 0.5) {
    // Open hand: a longer flat paddle along the forearm.
    double ex = k.hand[i][0] + (k.hand[i][0] - k.wrist[i][0]) * 0.9;
    double ey = k.hand[i][1] + (k.hand[i][1] - k.wrist[i][1]) * 0.9;
    Capsule(cr, hand, k.wrist[i][0], k.wrist[i][1], r * 0.9, ex, ey, r * 0.7);
  } else {
    Circle(cr, hand, k.hand[i][0], k.hand[i][1], r);
  }
}

static void DrawLeg(cairo_t* cr, const Look& look, const Build& b, const Skeleton& k, int i) {
  double dim = i == 0 ? 1.0 : 0.72;
  Shade trousers = ShadeOf(look.bottom, look, dim);
  Shade boot = ShadeOf(look.boot, look, dim);
  Capsule(cr, trousers, k.hip[0], k.hip[1], b.thighR0, k.knee[i][0], k.knee[i][1], b.thighR1);
  Capsule(cr, trousers, k.knee[i][0], k.knee[i][1], b.shinR0, k.ankle[i][0], k.ankle[i][1], b.shinR1);
  if (look.guard) {
    // Boot shaft over the lower shin.
    double t = 0.45;
    // Starts the shaft 45% of the way from ankle to knee and ends it at the ankle, slightly
    // thicker than the trousers so that it covers them.
    double mx = Lin(k.ankle[i][0], k.knee[i][0], t), my = Lin(k.ankle[i][1], k.knee[i][1], t);
    Capsule(cr, boot, mx, my, b.shinR0 * 1.02, k.ankle[i][0], k.ankle[i][1], b.shinR1 * 1.25);
  }
  Shade foot = look.guard ? boot : ShadeOf(look.boot, look, dim);
  Capsule(cr, foot, k.heel[i][0], k.heel[i][1], b.footR * 1.1, k.toe[i][0], k.toe[i][1], b.footR * 0.95);
}

static void DrawTorso(cairo_t* cr, const Look& look, const Build& b, const Skeleton& k, const Pose& p) {
  Shade jacket = ShadeOf(look.top, look, 1.0);
  // Neck first, under the chest and the head.
  Capsule(cr, jacket, k.neck[0], k.neck[1], b.headR * 0.42, k.head[0], k.head[1], b.headR * 0.42);
  double chest[2];
  Add(k.hip, b.torso * 0.72, 180 - p.torso, chest);
  Capsule(cr, jacket, k.hip[0], k.hip[1], b.hipR, chest[0], chest[1], b.chestR);
  // Belt: a band across the torso a little above the hip joint, clipped to the body.
  cairo_save(cr);
  // Shading the torso used up its path, so the same capsule is built again as a clip. Belt, buckle
  // and badge are all drawn inside it and can't spill over the body's edge; the restore at the end
  // lifts it.
  CapsulePath(cr, k.hip[0], k.hip[1], b.hipR, chest[0], chest[1], b.chestR);
  cairo_clip(cr);
  double ux, uy;
  Dir(180 - p.torso, &ux, &uy);  // up the torso
  double nx = -uy, ny = ux;       // across it
  // The band lies 2.25 to 10.5 px up the torso from the hip at scale 1. Its half width w is far
  // larger than the body, leaving the clip to cut the ends.
  double c0 = b.hipR * 0.15, c1 = c0 + b.hipR * 0.55;
  cairo_new_path(cr);
  double w = b.chestR * 2.5;
  cairo_move_to(cr, k.hip[0] + ux * c0 + nx * w, k.hip[1] + uy * c0 + ny * w);
  cairo_line_to(cr, k.hip[0] + ux * c0 - nx * w, k.hip[1] + uy * c0 - ny * w);
  cairo_line_to(cr, k.hip[0] + ux * c1 - nx * w, k.hip[1] + uy * c1 - ny * w);
  cairo_line_to(cr, k.hip[0] + ux * c1 + nx * w, k.hip[1] + uy * c1 + ny * w);
  cairo_close_path(cr);
  Flat(cr, look.belt, look.outline, 2.0);
  // Buckle at the front of the belt (front is -x before the pose's lean).
  double fx, fy;
  Dir(90 - p.torso, &fx, &fy);
  double bx = k.hip[0] + ux * (c0 + c1) / 2 + fx * (b.hipR * 0.78);
  double by = k.hip[1] + uy * (c0 + c1) / 2 + fy * (b.hipR * 0.78);
  double s = b.hipR * 0.34;
  cairo_new_path(cr);
  // The square is aligned to the frame's axes: its centre follows the lean but its sides do not
  // turn.
  cairo_rectangle(cr, bx - s, by - s, 2 * s, 2 * s);
  Flat(cr, look.buckle, look.outline, 2.0);
  if (look.guard) {
    // Chest badge.
    double px = k.hip[0] + ux * b.torso * 0.62 + fx * b.chestR * 0.45;
    double py = k.hip[1] + uy * b.torso * 0.62 + fy * b.chestR * 0.45;
    cairo_new_path(cr);
    cairo_arc(cr, px, py, b.chestR * 0.22, 0, 2 * kPi);
    Flat(cr, look.badge, look.outline, 2.0);
  }
  cairo_restore(cr);
}

static void DrawHead(cairo_t* cr, const Look& look, const Build& b, const Skeleton& k, const Pose& p) {
  const double hx = k.head[0], hy = k.head[1], r = b.headR;
  // Must be the same sum Solve uses to place the head, or the features would turn away from the
  // neck.
  const double tilt = p.torso + p.head;
  // Offsets are multiples of the head radius, so features keep their place at any scale. With r =
  // 15 and no tilt, (0.55, 0.12) is 8.25 px forward and 1.8 px up.
  auto at = [&](double fwd, double up, double* x, double* y) {
    // Local head frame: fwd towards the face, up towards the crown.
    double fx, fy, ux, uy;
    Dir(90 - tilt, &fx, &fy);
    Dir(180 - tilt, &ux, &uy);
    *x = hx + fx * fwd * r + ux * up * r;
    *y = hy + fy * fwd * r + uy * up * r;
  };
  double x, y;
  if (!look.guard) {
    // Hooded mask with two knotted tails streaming behind.
    Shade hood = ShadeOf(look.top, look, 1.0);
    double kx, ky, tx, ty;
    at(-0.85, 0.25, &kx, &ky);
    // Limits how far the lean swings the tails: the first hangs at -55 degrees when upright and
    // stays between -31 and -95 for other leans, until the lying case below replaces the angle.
    double sway = std::clamp(p.torso, -30.0, 50.0);
    for (int t = 0; t < 2; ++t) {
      double ang = -(55 + sway * 0.8 + t * 22);  // back and down
      if (p.torso < -45) ang = -(110 + t * 18);   // lying: along the floor, behind the head
      double len = r * (1.25 - 0.3 * t);
      Dir(ang, &tx, &ty);
      Shade sh = ShadeOf(look.top, look, t == 0 ? 0.9 : 0.7);
      Capsule(cr, sh, kx, ky, r * 0.2, kx + tx * len, ky + ty * len, r * 0.12);
    }
    // Drawn after the tails so that it hides their roots.
    Circle(cr, hood, hx, hy, r);
    // Eye slit: a band of skin across the face with the eye in it.
    double cx, cy;
    at(0.55, 0.12, &cx, &cy);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, hx, hy, r - 0.5, 0, 2 * kPi);
    cairo_clip(cr);
    cairo_new_path(cr);
    // The ellipse is a unit circle under a scaled matrix. Restoring the matrix before Flat keeps
    // the path but gives the outline an even width. The rotation is negative because a forward
    // lean turns the head anticlockwise on screen.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -tilt * kPi / 180.0);
    cairo_scale(cr, r * 0.6, r * 0.24);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    Flat(cr, look.skin, look.outline, 1.6);
    at(0.78, 0.14, &x, &y);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r * 0.13, 0, 2 * kPi);
    Source(cr, C(24, 20, 22));
    cairo_fill(cr);
    cairo_restore(cr);
    return;
  }
  Shade face = ShadeOf(look.skin, look, 1.0);
  // Nose bump and ear under the hat.
  at(0.95, -0.05, &x, &y);
  // The nose goes down before the face, whose circle covers its inner part and leaves a bump.
  Circle(cr, face, x, y, r * 0.22);
  Circle(cr, face, hx, hy, r);
  at(-0.45, 0.1, &x, &y);
  cairo_new_path(cr);
  cairo_arc(cr, x + 0.0, y, r * 0.22, 0, 2 * kPi);
  Flat(cr, Scale(look.skin, 0.8), look.outline, 1.6);
  // Hair at the back of the head, below the hat.
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_arc(cr, hx, hy, r, 0, 2 * kPi);
  // Keeps the hair disc, centred near the back edge, from showing outside the head.
  cairo_clip(cr);
  at(-0.95, 0.05, &x, &y);
  cairo_new_path(cr);
  cairo_arc(cr, x, y, r * 0.62, 0, 2 * kPi);
  Source(cr, C(58, 40, 30));
  cairo_fill(cr);
  cairo_restore(cr);
  // Eye and brow.
  at(0.62, 0.1, &x, &y);
  cairo_new_path(cr);
  cairo_arc(cr, x, y, r * 0.16, 0, 2 * kPi);
  Source(cr, C(30, 24, 24));
  cairo_fill(cr);
  Shade hat = ShadeOf(look.hat, look, 1.0);
  // Hat: in the head frame, drawn as a polygon through at().
  cairo_new_path(cr);
  if (look.helmet) {
    // Dome with a rim, sitting low over the brow.
    for (int i = 0; i <= 24; ++i) {
      double a = kPi * i / 24.0;
      // Half an ellipse from the front over the crown to the back; halfway, at i = 12, it reaches
      // (0, 1.18). The rim points that follow continue from the back to the front, so the order
      // has to be kept for a simple outline.
      at(std::cos(a) * 1.12, 0.18 + std::sin(a) * 1.0, &x, &y);
      i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    at(-1.22, 0.02, &x, &y);
    cairo_line_to(cr, x, y);
    at(1.3, 0.02, &x, &y);
    cairo_line_to(cr, x, y);
    cairo_close_path(cr);
    ShadePath(cr, hat, hx, hy - r * 0.5, r * 1.1);
  } else {
    // Peaked cap: crown, band and visor.
    const double pts[][2] = {{-1.02, 0.2}, {-1.05, 0.7}, {-0.7, 1.08}, {0.3, 1.18}, {0.95, 1.0},
                             {1.05, 0.5}, {1.05, 0.28}, {1.6, 0.18}, {1.55, 0.08}, {0.95, 0.08},
                             {-1.02, 0.06}};
    for (size_t i = 0; i < sizeof(pts) / sizeof(pts[0]); ++i) {
      // The corners run from the back over the crown to the visor and return underneath. They go
      // through at(), so the cap tilts with the head.
      at(pts[i][0], pts[i][1], &x, &y);
      i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    ShadePath(cr, hat, hx, hy - r * 0.5, r * 1.1);
    // Cap badge.
    at(0.62, 0.55, &x, &y);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r * 0.17, 0, 2 * kPi);
    Flat(cr, look.badge, look.outline, 1.6);
  }
}

void Draw(cairo_t* cr, const Look& look, const Pose& pose, double anchorX, double floorY, bool mirror) {
  Build b = ScaledBuild(look.scale);
  Skeleton k = Solve(look, pose);
  cairo_save(cr);
  cairo_translate(cr, anchorX, floorY);
  // Flipping after the translation mirrors about anchorX: a toe at x = -18 lands at anchorX + 18.
  // Shading is computed in the same flipped space, so the rim light stays on the figure's back.
  if (mirror) cairo_scale(cr, -1, 1);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
  // Later parts cover earlier ones, so this order is the depth order: far limbs, torso, head, near
  // leg, near arm. The held item comes last to lie over the near hand.
  DrawArm(cr, look, b, k, 1, pose.fistFar);
  DrawLeg(cr, look, b, k, 1);
  DrawTorso(cr, look, b, k, pose);
  DrawHead(cr, look, b, k, pose);
  DrawLeg(cr, look, b, k, 0);
  DrawArm(cr, look, b, k, 0, pose.fistNear);
  if (pose.holding) DrawHeld(cr, look, b, k, pose.holding);
  cairo_restore(cr);
}

}  // namespace fig
