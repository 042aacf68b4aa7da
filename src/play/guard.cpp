// The room's guard: it patrols, throws its knife, kicks, drains the player by touch and
// takes the player's blows and shurikens until it falls and fades. The guard's energy lives
// in the room, so a beaten guard stays beaten for the game; the rest is set up at room entry.
#include "play/guard.h"

#include <cstdint>
#include <cstdlib>

#include "core/play_sound.h"
#include "core/sounds.h"
#include "core/sprites.h"
#include "core/state.h"
#include "platform/platform.h"

namespace {

// Guard frames; each action's first frame is never shown, the action starts on its second.
constexpr int32_t kWalkLeftFirst = 1, kWalkLeftLast = 25;
constexpr int32_t kWalkRightFirst = 26, kWalkRightLast = 50;
constexpr int32_t kThrowLeftFirst = 51, kThrowLeftRelease = 56, kThrowLeftLast = 60;
constexpr int32_t kThrowRightFirst = 61, kThrowRightRelease = 66, kThrowRightLast = 70;
constexpr int32_t kKickLeftFirst = 71, kKickLeftLast = 88;
constexpr int32_t kKickRightFirst = 89, kKickRightLast = 106;
constexpr int32_t kFallLeftFirst = 107, kFallLeftQuick = 112, kFallLeftLast = 117;
constexpr int32_t kFallRightFirst = 118, kFallRightQuick = 124, kFallRightLast = 128;
constexpr int32_t kLastFrame = kFallRightLast;

// Blue walk frames sit right after the player; its other actions start 30 numbers later.
constexpr int32_t kBlueWalkOffset = SPR_GUARD_BLUE_WALK_LEFT_FIRST - kWalkLeftFirst;    // 182
constexpr int32_t kBlueActionOffset = SPR_GUARD_BLUE_THROW_LEFT_FIRST - kThrowLeftFirst;  // 212
constexpr int32_t kRedOffset = SPR_GUARD_RED_FIRST - kWalkLeftFirst;                      // 340

// Contact shapes, whatever frame either figure shows.
constexpr int kPlayerShape = SPR_PLAYER_RUN_LEFT_FIRST;
constexpr int kGuardShape = SPR_GUARD_BLUE_FIRST;

constexpr int32_t kWalkStep = 7;
constexpr int32_t kKickLunge = 60;
constexpr int32_t kProjectileStep = 10;
constexpr int32_t kScreenWidth = 1024;

bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

bool Alive() { return g.guardMode < GUARD_FALL_LEFT; }

bool GuardLeft() { return g.guardFacing == FACING_LEFT; }

bool Patrolling() { return g.guardPlan != GUARD_PLAN_THROW && g.guardPlan != GUARD_PLAN_KICK; }

bool RoomValid() { return InRange(g.currentRoom, 1, ROOM_COUNT); }

bool RoomHasGuard() { return RoomValid() && g.roomGuardOn[g.currentRoom] == 1; }

// The shared frame timer: true when the running action takes its step in this frame.
bool TimerStep(int32_t at) {
  ++g.guardFrameTimer;
  if (g.guardFrameTimer != at) return false;
  g.guardFrameTimer = 1;
  return true;
}

int GuardSprite() {
  const int32_t f = g.guardFrame;
  if (!InRange(f, 1, kLastFrame)) return 0;
  switch (g.roomGuardKind[g.currentRoom]) {
    case GUARD_KIND_BLUE:
      return f <= kWalkRightLast ? f + kBlueWalkOffset : f + kBlueActionOffset;
    case GUARD_KIND_RED:
      return f + kRedOffset;
    default:
      return 0;
  }
}

// Walks one frame of a chain, from any frame outside it to its first.
void Advance(int32_t first, int32_t last) {
  g.guardFrame = InRange(g.guardFrame, first, last - 1) ? g.guardFrame + 1 : first;
}

void Patrol() {
  if (!Patrolling()) return;
  ++g.guardFrameTimer;
  if (g.guardFrameTimer != g.guardStepDelay) return;
  if (GuardLeft()) {
    g.guardX -= kWalkStep;
    Advance(kWalkLeftFirst, kWalkLeftLast);
  } else if (g.guardFacing == FACING_RIGHT) {
    g.guardX += kWalkStep;
    Advance(kWalkRightFirst, kWalkRightLast);
  }
  g.guardFrameTimer = 1;
}

void RollPlan() {
  if (!Patrolling()) return;
  if (std::abs(g.playerX - g.guardX) < 200 && g.framesInRoom > 50) {
    g.guardPlan = RandomBetween(500, 550);
  } else if ((GuardLeft() && g.playerX < g.guardX) ||
             (g.guardFacing == FACING_RIGHT && g.playerX > g.guardX)) {
    g.guardPlan = RandomBetween(290, 499);
  }
}

// One step of a throw facing one way: frames first+1 .. last, the knife leaving at `release`.
void ThrowStep(int32_t first, int32_t release, int32_t last, int32_t knifeDx, int32_t walkFirst) {
  const int32_t f = g.guardFrame;
  if (f == last) {
    g.guardFrame = walkFirst;
    g.guardPlan = 0;
    return;
  }
  if (!InRange(f, first + 1, last - 1)) {
    g.guardFrame = first + 1;
    return;
  }
  g.guardFrame = f + 1;
  if (g.guardFrame == release) {
    // A knife still in the air is simply replaced.
    g.guardKnifeFlying = 1;
    g.guardKnifeX = g.guardX + knifeDx;
    g.guardKnifeY = g.guardY + 21;
  }
}

void Throw() {
  if (g.guardPlan != GUARD_PLAN_THROW || !TimerStep(6)) return;
  if (GuardLeft()) {
    ThrowStep(kThrowLeftFirst, kThrowLeftRelease, kThrowLeftLast, 35, kWalkLeftFirst);
  } else if (g.guardFacing == FACING_RIGHT) {
    ThrowStep(kThrowRightFirst, kThrowRightRelease, kThrowRightLast, 0, kWalkRightFirst);
  }
}

// Crouching and kneeling keep the head below the knife; jumping does not.
bool DucksKnife() {
  switch (g.playerAction) {
    case ST_SEARCH_LEFT:
    case ST_SEARCH_RIGHT:
    case ST_LOW_PUNCH_LEFT:
    case ST_LOW_PUNCH_RIGHT:
      return true;
    default:
      return false;
  }
}

void EndKnife() {
  g.guardKnifeFlying = 0;
  g.knifeLaunchSounded = 0;
}

void FlyKnife() {
  if (g.guardKnifeFlying != 1) return;
  if (g.knifeLaunchSounded == 0) PlaySound(SND_THROW);
  if (std::abs(g.playerX - g.guardKnifeX) < 10 && !DucksKnife()) {
    EndKnife();
    g.playerEnergy -= g.shieldActive == 1 ? 25 : 51;
    return;
  }
  // The knife follows the guard's facing of this moment.
  if (GuardLeft()) {
    if (g.guardKnifeX > 0) {
      g.guardKnifeX -= kProjectileStep;
      g.knifeLaunchSounded = 1;
    } else {
      EndKnife();
    }
  } else if (g.guardFacing == FACING_RIGHT) {
    if (g.guardKnifeX < kScreenWidth) {
      g.guardKnifeX += kProjectileStep;
      g.knifeLaunchSounded = 1;
    } else {
      EndKnife();
    }
  }
}

// One step of a kick facing one way: the first step lunges `lunge` pixels, the last steps back.
void KickStep(int32_t first, int32_t last, int32_t lunge, int32_t walkFirst) {
  const int32_t f = g.guardFrame;
  if (f == last) {
    g.guardFrame = walkFirst;
    g.guardPlan = 0;
    g.guardX -= lunge;
    return;
  }
  if (InRange(f, first + 1, last - 1)) {
    g.guardFrame = f + 1;
    return;
  }
  g.guardFrame = first + 1;
  g.guardX += lunge;
  if (std::abs(g.playerX - g.guardX) < 51) PlaySound(SND_FIGHT);
}

void Kick() {
  if (g.guardPlan != GUARD_PLAN_KICK) return;
  ++g.guardFrameTimer;
  if (g.guardFrameTimer != 3 && g.guardFrameTimer != 4) return;
  g.guardFrameTimer = 1;
  if (GuardLeft()) {
    KickStep(kKickLeftFirst, kKickLeftLast, -kKickLunge, kWalkLeftFirst);
  } else if (g.guardFacing == FACING_RIGHT) {
    KickStep(kKickRightFirst, kKickRightLast, kKickLunge, kWalkRightFirst);
  }
}

void Turn() {
  if (!Patrolling()) return;
  if (g.guardX < 5) {
    g.guardFacing = FACING_RIGHT;
    g.guardFrame = kWalkRightFirst;
  }
  if (g.guardX > 865) {
    g.guardFacing = FACING_LEFT;
    g.guardFrame = kWalkLeftFirst;
  }
}

void CheckBeaten() {
  const int room = g.currentRoom;
  if (g.roomGuardEnergy[room] > 0) return;
  g.guardMode = uint8_t(GuardLeft() ? GUARD_FALL_LEFT : GUARD_FALL_RIGHT);
  g.guardFallDelay = 7;
  if (g.roomGuardRewarded[room] == 0) {
    g.playerScore += RandomBetween(150, 330);
    g.playerEnergy += RandomBetween(1, 10);
    g.roomGuardRewarded[room] = 1;
  }
  if (g.soundOn == 1 && g.roomGuardDownSounded[room] == 0) {
    StartSound(SND_GUARD_DOWN);
    g.roomGuardDownSounded[room] = 1;
  }
  g.guardFrameTimer = 1;
}

// Slow at first, quicker from `quick` on, then lying on the last frame.
void FallStep(int32_t first, int32_t quick, int32_t last) {
  if (!TimerStep(g.guardFallDelay)) return;
  const int32_t f = g.guardFrame;
  if (f == last) return;
  if (!InRange(f, first + 1, last - 1)) {
    g.guardFrame = first + 1;
    return;
  }
  g.guardFrame = f + 1;
  if (g.guardFrame == quick) g.guardFallDelay = 3;
}

void Fall() {
  if (g.guardMode == GUARD_FALL_LEFT) FallStep(kFallLeftFirst, kFallLeftQuick, kFallLeftLast);
  if (g.guardMode == GUARD_FALL_RIGHT) FallStep(kFallRightFirst, kFallRightQuick, kFallRightLast);
}

void Fade() {
  if (g.guardMode >= GUARD_FALL_LEFT && g.guardAlpha > 0) --g.guardAlpha;
}

bool Touching() {
  return SpritesTouchPixels(kPlayerShape, g.playerX, g.playerY, kGuardShape, g.guardX,
                            g.guardY) != 0;
}

// Every frame of a blow that touches costs the guard 2; its sounds come once a second at most.
void Blow() {
  g.roomGuardEnergy[g.currentRoom] -= 2;
  if (g.lastHitSoundFrame == 0 ||
      int64_t(g.frameCounter) > int64_t(g.lastHitSoundFrame) + 60) {
    g.lastHitSoundFrame = g.frameCounter;
    PlaySound(SND_HIT);
    PlaySound(SND_FIGHT);
  }
}

void EndShuriken() {
  g.shurikenFlying = 0;
  g.shurikenLaunchSounded = 0;
}

}  // namespace

void DrawGuardAndProjectiles() {
  if (RoomHasGuard()) {
    const int sprite = GuardSprite();
    if (sprite != 0) BlitSpriteAlpha(sprite, g.guardX, g.guardY, g.guardAlpha);
    if (g.guardKnifeFlying == 1 && Alive()) {
      BlitSpriteAlpha(SPR_KNIFE, g.guardKnifeX, g.guardKnifeY, 255);
      ScaleSprite(SPR_KNIFE, 50, 15);
      SetSpriteAngle(SPR_KNIFE, 30.0, 1);
    }
  }
  if (g.shurikenFlying == 1) {
    BlitSpriteAlpha(SPR_SHURIKEN_FLYING, g.shurikenX, g.shurikenY, 255);
    ScaleSprite(SPR_SHURIKEN_FLYING, 20, 15);
    SetSpriteAngle(SPR_SHURIKEN_FLYING, 30.0, 1);
  }
}

void FlyPlayerShuriken() {
  if (g.shurikenFlying != 1) return;
  if (g.shurikenLaunchSounded == 0) PlaySound(SND_THROW);
  if (std::abs(g.guardX - g.shurikenX) < 15 && Alive() && RoomValid() &&
      g.roomGuardOn[g.currentRoom] != 0) {
    EndShuriken();
    g.roomGuardEnergy[g.currentRoom] -= 72;
    g.shurikenX = 0;
    PlaySound(SND_HIT);
    return;
  }
  if (g.shurikenDir == FACING_LEFT) {
    if (g.shurikenX > 0) {
      g.shurikenX -= kProjectileStep;
      g.shurikenLaunchSounded = 1;
    } else {
      EndShuriken();
    }
  } else if (g.shurikenDir == FACING_RIGHT) {
    if (g.shurikenX < kScreenWidth) {
      g.shurikenX += kProjectileStep;
      g.shurikenLaunchSounded = 1;
    } else {
      EndShuriken();
    }
  }
}

void UpdateGuard() {
  if (!RoomHasGuard()) return;
  if (Alive()) {
    Patrol();
    RollPlan();
    Throw();
    FlyKnife();
    Kick();
    Turn();
    CheckBeaten();
  }
  Fall();
  Fade();
  ResolveGuardContact();
}

void ResolveGuardContact() {
  if (!RoomHasGuard() || !Alive()) return;
  const uint8_t action = g.playerAction;
  if ((action == ST_IDLE || action == ST_RUN_LEFT || action == ST_RUN_RIGHT) &&
      std::abs(g.playerX - g.guardX) < 85 && Touching()) {
    g.playerEnergy -= g.shieldActive == 1 ? 1 : 3;
  }
  if ((action == ST_PUNCH_LEFT || action == ST_PUNCH_RIGHT) && Touching()) Blow();
  if ((action == ST_LOW_PUNCH_LEFT || action == ST_LOW_PUNCH_RIGHT) && Touching()) Blow();
  if ((action == ST_KICK_LEFT || action == ST_KICK_RIGHT) && Touching()) Blow();
}
