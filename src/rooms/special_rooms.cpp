#include "rooms/special_rooms.h"

#include <array>
#include <cstdint>

#include "core/play_sound.h"
#include "core/sounds.h"
#include "core/sprites.h"
#include "core/state.h"
#include "platform/platform.h"
#include "rooms/rooms.h"

namespace {

// The run-long fan counters only ever grow; wrap instead of overflowing.
int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// ---- orb puzzles -------------------------------------------------------------------------

struct OrbSlot {
  int sprite, x, y;
};

// Eight wall panels round the middle one, which holds the key; index 0 unused.
constexpr OrbSlot ORB_SLOTS[9] = {
    {0, 0, 0},
    {SPR_ORB_FIRST + 0, 366, 200}, {SPR_ORB_FIRST + 1, 469, 200}, {SPR_ORB_FIRST + 2, 571, 200},
    {SPR_ORB_FIRST + 3, 366, 276}, {SPR_ORB_FIRST + 0, 571, 276}, {SPR_ORB_FIRST + 1, 366, 355},
    {SPR_ORB_FIRST + 2, 469, 355}, {SPR_ORB_FIRST + 3, 571, 355},
};
constexpr int ORB_SPIN_FRAMES = 125;
constexpr float ORB_SPIN_STEP = 4.0f;

void DrawOrbSlot(int slot) {
  if (slot < 1 || slot > 8) return;
  BlitSpriteAlpha(ORB_SLOTS[slot].sprite, ORB_SLOTS[slot].x, ORB_SLOTS[slot].y, g.roomFadeAlpha);
}

void TurnOrbSprites(float degrees, int mode) {
  for (int k = 0; k < 4; ++k) SetSpriteAngle(SPR_ORB_FIRST + k, degrees, mode);
}

// One sprite serves two slots and every orb drawn turns all four sprites, so the orbs of a
// spinning wall stand at different angles.
void RunOrbPuzzle(uint8_t lit, const std::array<uint8_t, ORB_TABLE>& order, int32_t& spinFrames,
                  int8_t& spinDone) {
  if (lit != 8) BlitSpriteAlpha(SPR_ORB_KEY, 469, 276, g.roomFadeAlpha);
  // The order table holds eight places; the lit count never passes them.
  const int shown = lit < ORB_TABLE - 1 ? lit : ORB_TABLE - 1;
  if (spinDone == 0 && lit != 8) {
    spinFrames = spinFrames + 1;
    for (int a = 1; a <= shown; ++a) {
      DrawOrbSlot(order[a]);
      TurnOrbSprites(ORB_SPIN_STEP, ANGLE_ADD);
    }
    if (spinFrames >= ORB_SPIN_FRAMES) spinDone = 1;
  } else {
    for (int a = 1; a <= shown; ++a) {
      DrawOrbSlot(order[a]);
      TurnOrbSprites(0.0f, ANGLE_SET);
    }
  }
}

}  // namespace

void RunOrbPuzzleA() {
  RunOrbPuzzle(g.orbPuzzleALit, g.orbPuzzleAOrder, g.orbPuzzleASpinFrames, g.orbPuzzleASpinDone);
}

void RunOrbPuzzleB() {
  RunOrbPuzzle(g.orbPuzzleBLit, g.orbPuzzleBOrder, g.orbPuzzleBSpinFrames, g.orbPuzzleBSpinDone);
}

// One sprite serves all six skulls and an angle shows from the next draw on, so each skull
// wears the turn of its left-hand neighbour, and the first the sixth one's.
void RunSkullRing() {
  const int intensity = g.key70 == 0 ? 255 : 95;
  for (int a = 1; a <= 6; ++a) {
    BlitSpriteAlpha(SPR_SKULL, g.skullX[a], g.skullY[a], intensity);
    SetSpriteAngle(SPR_SKULL, g.skullAngle[a], ANGLE_SET);
  }
}

void RunMachineRoom() {
  if (g.machineRunning == 1) {
    DrawUpArrow(156, ARROW_UP_ROOM162_Y);
    DrawUpArrow(197, ARROW_UP_ROOM162_Y);
  }

  BlitSpriteAlpha(SPR_FAN_A, 99, 432, 255);
  SetSpriteAngle(SPR_FAN_A, static_cast<float>(g.fanAngleA), ANGLE_SET);

  // Until the terminal is on, fan B spins up: each frame it turns by its whole counter.
  BlitSpriteAlpha(SPR_FAN_B, 727, 408, 255);
  if (g.terminalActivated == 0)
    SetSpriteAngle(SPR_FAN_B, static_cast<float>(g.fanAngleB), ANGLE_ADD);
  else
    SetSpriteAngle(SPR_FAN_B, static_cast<float>(g.fanAngleB), ANGLE_SET);

  g.fanAngleA = WrapAdd(g.fanAngleA, g.terminalActivated == 0 ? 3 : 1);
  g.fanAngleB = WrapAdd(g.fanAngleB, 1);

  if (g.robotArmFrame >= 1 && g.robotArmFrame <= 6)
    BlitSpriteAlpha(SPR_ROBOT_ARMS_FIRST - 1 + g.robotArmFrame, 265, 250, 255);

  // The arms step through their six frames once a game, after the machine starts.
  if (g.machineRunning == 1 && g.robotArmDone == 0) {
    g.robotArmTimer = g.robotArmTimer + 1;
    if (g.robotArmTimer >= 50) {
      g.robotArmFrame = static_cast<int8_t>(g.robotArmFrame + 1);
      g.robotArmTimer = 0;
      if (g.robotArmFrame == 6) g.robotArmDone = 1;
    }
  }

  if (g.plasmaInserted == 1) BlitSpriteAlpha(SPR_PLASMA_MARK, 446, 362, 255);
}

void RunFinale() {
  DrawHelicopter(SPR_HELI_LEFT_FIRST, g.heliLeftX, g.heliLeftY - 50, g.heliLeftRotor,
                 g.heliLeftTilt);

  // As designed: drawn at its stored size on the first frame; the size set here shows from
  // the next.
  BlitSpriteTinted(SPR_HOUSE_SILHOUETTE, g.houseX, g.houseY, 250,
                   MakeRgb(g.houseTintR, g.houseTintG, g.houseTintB));
  ScaleSprite(SPR_HOUSE_SILHOUETTE, 701, 228);

  if (g.houseFlashing == 1) {
    // Little blue: the flashes stay reds, greens and yellows.
    g.houseTintR = static_cast<uint8_t>(RandomBetween(0, 255));
    g.houseTintG = static_cast<uint8_t>(RandomBetween(0, 255));
    g.houseTintB = static_cast<uint8_t>(RandomBetween(0, 10));
  } else {
    g.houseTintR = 0;
    g.houseTintG = 0;
    g.houseTintB = 0;
  }

  g.houseX = g.houseX + 2;
  if (g.houseX > 250) {
    g.houseFlashing = 1;
    // Once the jingle has started it is never asked for again.
    if (g.finaleSoundState != 2) g.finaleSoundState = 1;
  }
  if (g.houseX > 632) {
    g.gameEnding = 1;
    g.gameCompleted = 1;
  }
}

// A guard going down in the last room is cut short: at most one frame of it is heard.
void QuietLastRoom() { HaltIfLoaded(SND_GUARD_DOWN); }

void RunLastRoom() {
  BlitSpriteAlpha(SPR_FAN_A, 18, 130, 255);
  SetSpriteAngle(SPR_FAN_A, static_cast<float>(g.fanAngleA), ANGLE_SET);
  BlitSpriteAlpha(SPR_FAN_B, 936, 130, 255);
  SetSpriteAngle(SPR_FAN_B, static_cast<float>(g.fanAngleB), ANGLE_SET);

  // Each fan now and then takes a new speed; the timers go on across visits and games.
  g.fanTimerA = WrapAdd(g.fanTimerA, 1);
  g.fanTimerB = WrapAdd(g.fanTimerB, 1);
  if (g.fanTimerA >= 321) {
    g.fanSpeedA = static_cast<uint8_t>(RandomBetween(2, 7));
    g.fanTimerA = 0;
  }
  if (g.fanTimerB >= 427) {
    g.fanSpeedB = static_cast<uint8_t>(RandomBetween(2, 7));
    g.fanTimerB = 0;
  }
  g.fanAngleA = WrapAdd(g.fanAngleA, g.fanSpeedA);
  g.fanAngleB = WrapAdd(g.fanAngleB, g.fanSpeedB);
}
