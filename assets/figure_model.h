// One jointed side-view figure shared by the player and the guards: rounded, shaded
// capsules hung on a skeleton, posed by joint angles. Units are display pixels; the
// figure's local frame has its origin on the floor under the body, y down, and faces
// towards -x (left). Drawing mirrors it for the right-facing frames.
#pragma once

#include <cairo.h>

namespace fig {

// Angles in degrees. Limb angles are measured from straight down, positive towards
// the figure's front.
struct Limb {
  double a = 0;  // shoulder / hip swing, absolute
  double b = 0;  // elbow bend (forearm turns forward) / knee bend (shin turns back)
  double c = 0;  // wrist turn / foot pitch against the floor (0 flat, + toes up)
};

struct Pose {
  double hipX = 0, hipY = -118;  // hip joint in the local frame
  double torso = 0;              // lean forward
  double head = 0;               // head tilt forward, on top of the torso lean
  Limb armNear, armFar, legNear, legFar;
  bool ground = true;            // drop the figure so its lowest point rests on the floor
  double lift = 0;               // then raise it this far (airborne frames)
  double fistNear = 1, fistFar = 1;  // 1 closed hand, 0 open
  int holding = 0;                   // in the near hand: 0 nothing, HOLD_KNIFE, HOLD_STAR
};
enum { HOLD_KNIFE = 1, HOLD_STAR = 2 };

Pose Lerp(const Pose& p, const Pose& q, double t);
double Ease(double t);  // smooth in and out

struct Rgb {
  double r, g, b;
};

// Colours and proportions of one character.
struct Look {
  double scale = 1;    // 1 = the player's build (about 225 px from sole to crown)
  Rgb outline;         // 2 px edge round every part
  Rgb rim;             // thin light edge on the lit side
  Rgb top, bottom;     // jacket / legs base colours
  Rgb hand, boot, belt, buckle;
  Rgb skin;            // face (guards) or the eye slit (the player)
  bool guard = false;
  bool helmet = false; // guards: helmet rather than a peaked cap
  Rgb hat, badge;
};

Look PlayerLook();
Look BlueGuardLook();
Look RedGuardLook();

// Joint positions of a posed figure, in the local frame (after grounding).
struct Skeleton {
  double hip[2], neck[2], shoulder[2], head[2];
  double elbow[2][2], wrist[2][2], hand[2][2];  // [near, far]
  double knee[2][2], ankle[2][2], heel[2][2], toe[2][2];
  double headR;
  double lowest;  // lowest drawn y (outline included), before grounding
  double minX, maxX, minY;  // drawn extent in the local frame (after grounding)
};
Skeleton Solve(const Look& look, const Pose& pose);

// Leg angles that put the ankle at (ax, ay) from a hip at (hx, hy), knee to the front.
Limb LegReach(const Look& look, double hx, double hy, double ax, double ay, double footPitch);

// Draws the posed figure. The cairo matrix must map display pixels of the frame;
// (anchorX, floorY) is where the local origin lands; mirror faces the figure right.
void Draw(cairo_t* cr, const Look& look, const Pose& pose, double anchorX, double floorY, bool mirror);

}  // namespace fig
