// The player figure. Every action is a fixed run of frames stepped by a counter, out and
// back, started only from standing and always ending in a running state.
#include "play/player.h"

#include "core/play_sound.h"
#include "core/sounds.h"
#include "core/sprites.h"
#include "platform/platform.h"

namespace {

// Action phases.
constexpr uint8_t PH_JUMP_RISE = 1, PH_JUMP_FALL = 2;
// StrikeOut, LowPunchIn and ThrowOut move on by setting phase + 1, so for punch, low punch, kick
// and throw the returning phase must be numbered directly after its outgoing one, as 3 and 4 or 15
// and 16 are here.
constexpr uint8_t PH_PUNCH_OUT_L = 3, PH_PUNCH_BACK_L = 4, PH_PUNCH_OUT_R = 5, PH_PUNCH_BACK_R = 6;
constexpr uint8_t PH_LOW_IN_L = 7, PH_LOW_OUT_L = 8, PH_LOW_IN_R = 9, PH_LOW_OUT_R = 10;
constexpr uint8_t PH_KICK_OUT_L = 11, PH_KICK_BACK_L = 12, PH_KICK_OUT_R = 13, PH_KICK_BACK_R = 14;
constexpr uint8_t PH_THROW_OUT_L = 15, PH_THROW_BACK_L = 16, PH_THROW_OUT_R = 17,
                  PH_THROW_BACK_R = 18;
// The search steps get their next phase passed in by name, so these numbers need only be distinct.
constexpr uint8_t PH_SEARCH_DOWN_L = 19, PH_SEARCH_UP_L = 20, PH_SEARCH_DOWN_R = 21,
                  PH_SEARCH_UP_R = 22, PH_SEARCH_HOLD_L = 23, PH_SEARCH_HOLD_R = 24;

constexpr int32_t kStandLeft = SPR_PLAYER_RUN_LEFT_FIRST;    // 1
constexpr int32_t kStandRight = SPR_PLAYER_RUN_RIGHT_FIRST;  // 32
// Each action family holds ten frames from its first.
constexpr int32_t KNEEL_L = SPR_PLAYER_KNEEL_LEFT_FIRST, KNEEL_R = SPR_PLAYER_KNEEL_RIGHT_FIRST;
constexpr int32_t PUNCH_L = SPR_PLAYER_PUNCH_LEFT_FIRST, PUNCH_R = SPR_PLAYER_PUNCH_RIGHT_FIRST;
constexpr int32_t LOW_L = SPR_PLAYER_LOW_PUNCH_LEFT_FIRST, LOW_R = SPR_PLAYER_LOW_PUNCH_RIGHT_FIRST;
constexpr int32_t KICK_L = SPR_PLAYER_KICK_LEFT_FIRST, KICK_R = SPR_PLAYER_KICK_RIGHT_FIRST;
constexpr int32_t THROW_L = SPR_PLAYER_THROW_LEFT_FIRST, THROW_R = SPR_PLAYER_THROW_RIGHT_FIRST;
constexpr int32_t JUMP_L = SPR_PLAYER_JUMP_LEFT_FIRST, JUMP_R = SPR_PLAYER_JUMP_RIGHT_FIRST;
// Collapse frames come after the last drawn frame; their sprites lie 60 higher.
constexpr int32_t kLastFrame = JUMP_R + 9;  // 182
// Must stay one above kLastFrame: DrawPlayer treats the two ranges as adjoining, and UpdateDeath
// takes a frame below its first collapse frame as one from before the fall.
constexpr int32_t kDieFirst = 183;
constexpr int32_t kDieLast = 202;
constexpr int32_t kDieSpriteShift = SPR_PLAYER_DIE_LEFT_FIRST - kDieFirst;  // 60

bool Held(int key) { return IsKeyDown(key) != 0; }

// Blocks running and each action started with needsFoot set. Searching passes false there, so it
// can still begin during a ride.
bool Riding() { return g.heliRightFlying != 0 || g.heliLeftBoarded != 0; }

bool FacingLeft() { return g.playerFacing == FACING_LEFT; }

// One tick of n: true when the running phase takes its step in this pass.
bool Tick(int32_t n) {
  // The counter restarts at 1, not 0, so a step comes every n - 1 passes: Tick(3) goes 1, 2, 3 and
  // steps on every second pass, while Tick(2) steps on each one. The test is for equality, so the
  // counter has to come in below n; ResetToIdle leaves it at 1 for the next action.
  ++g.playerAnimCounter;
  if (g.playerAnimCounter != n) return false;
  g.playerAnimCounter = 1;
  return true;
}

bool InRange(int32_t f, int32_t lo, int32_t hi) { return f >= lo && f <= hi; }

// Steps toward `last` one frame at a time; true once the frame is already `last`.
bool StepDown(int32_t last) {
  // Reaching the last frame still returns false. That frame is therefore shown for one full step
  // before the caller ends the action or turns it round.
  if (g.playerFrame == last) return true;
  --g.playerFrame;
  return false;
}
bool StepUp(int32_t last) {
  if (g.playerFrame == last) return true;
  ++g.playerFrame;
  return false;
}

// Ends in a running state rather than ST_IDLE, which closes StartAction for the rest of the pass.
// With both arrows up, ResetToIdle makes the figure idle in the next pass and a key still held
// starts over; with an arrow down the run can go straight on.
void EndAction(int32_t frame, bool left) {
  g.playerFrame = frame;
  g.actionPhase = 0;
  g.playerAction = left ? ST_RUN_LEFT : ST_RUN_RIGHT;
}

// Starts an action from standing with its key held.
bool StartAction(bool keyHeld, uint8_t leftState, uint8_t leftPhase, uint8_t rightPhase,
                 bool needsFoot) {
  // The first held key in the caller's order wins, because starting leaves ST_IDLE and the later
  // calls then fail here. True comes back in the starting pass alone, so the swing sound and the
  // cost of a throw are not repeated while the key stays down.
  if (g.playerAction != ST_IDLE || !keyHeld) return false;
  if (needsFoot && Riding()) return false;
  const bool left = FacingLeft();
  // Relies on each right-hand state being numbered one above its left-hand twin.
  g.playerAction = uint8_t(left ? leftState : leftState + 1);
  // The phase of a game that ended mid-action is no chain of this one: always begin afresh.
  g.actionPhase = left ? leftPhase : rightPhase;
  return true;
}

// ---- search ----------------------------------------------------------------
// In every first phase a frame outside its chain starts the chain, so an action can never
// stand still on a frame it has no step for.

void SearchDown(uint8_t phase, uint8_t hold, int32_t first, int32_t last) {
  // The phase is tested before Tick because all actions share one counter; ticking for a phase
  // that is not running would upset the one that is.
  if (g.actionPhase != phase || !Tick(3)) return;
  if (!InRange(g.playerFrame, first, last)) g.playerFrame = first;
  else if (g.playerFrame < last) ++g.playerFrame;
  else g.actionPhase = hold;
}

void SearchHold(uint8_t hold, uint8_t up) {
  // The count enters at 1 and leaves at 18, so the pose holds for 17 passes, the first being the
  // pass in which SearchDown switched over.
  if (g.actionPhase != hold) return;
  ++g.playerAnimCounter;
  if (g.playerAnimCounter > 17) {
    g.actionPhase = up;
    g.playerAnimCounter = 1;
  }
}

void StepSearch() {
  if (g.playerAction == ST_SEARCH_LEFT) {
    SearchDown(PH_SEARCH_DOWN_L, PH_SEARCH_HOLD_L, KNEEL_L + 1, KNEEL_L + 9);
    SearchHold(PH_SEARCH_HOLD_L, PH_SEARCH_UP_L);
    // The way up goes one frame lower than the way down began, to KNEEL_L itself, and ends one
    // step after reaching it.
    if (g.actionPhase == PH_SEARCH_UP_L && Tick(3) && StepDown(KNEEL_L)) {
      EndAction(kStandLeft, true);
      g.playerX -= g.searchEndShiftL;
    }
  } else if (g.playerAction == ST_SEARCH_RIGHT) {
    SearchDown(PH_SEARCH_DOWN_R, PH_SEARCH_HOLD_R, KNEEL_R + 1, KNEEL_R + 9);
    SearchHold(PH_SEARCH_HOLD_R, PH_SEARCH_UP_R);
    if (g.actionPhase == PH_SEARCH_UP_R && Tick(3) && StepDown(KNEEL_R)) {
      EndAction(kStandRight, false);
      g.playerX -= g.searchEndShiftR;
    }
  }
}

// ---- punch and kick: out to a last frame, back to the first ------------------

// Out phase: a frame outside first+1..last becomes first+1, then up to last, then turn.
void StrikeOut(uint8_t phase, int32_t first, int32_t last) {
  // Ten steps in all: one to first + 1, eight up to last, and one that keeps the frame and changes
  // the phase. StrikeBack takes ten more, nine down and one to end.
  if (g.actionPhase != phase || !Tick(3)) return;
  if (!InRange(g.playerFrame, first + 1, last)) g.playerFrame = first + 1;
  else if (StepUp(last)) g.actionPhase = uint8_t(phase + 1);
}

// Back phase: down to first; true at the ending step.
bool StrikeBack(uint8_t phase, int32_t first) {
  // The order of the tests matters: Tick advances the shared counter and StepDown changes the
  // frame, so neither may run outside this phase.
  return g.actionPhase == phase && Tick(3) && StepDown(first);
}

void StepPunch() {
  if (g.playerAction == ST_PUNCH_LEFT) {
    StrikeOut(PH_PUNCH_OUT_L, PUNCH_L, PUNCH_L + 9);
    if (StrikeBack(PH_PUNCH_BACK_L, PUNCH_L)) {
      EndAction(kStandLeft, true);
      // Applied once, together with the change to the standing frame. Both punches end with a move
      // away from the facing, 5 pixels for the left and 10 for the right.
      g.playerX += 5;
    }
  } else if (g.playerAction == ST_PUNCH_RIGHT) {
    StrikeOut(PH_PUNCH_OUT_R, PUNCH_R, PUNCH_R + 9);
    if (StrikeBack(PH_PUNCH_BACK_R, PUNCH_R)) {
      EndAction(kStandRight, false);
      g.playerX -= 10;
    }
  }
}

void StepKick() {
  if (g.playerAction == ST_KICK_LEFT) {
    StrikeOut(PH_KICK_OUT_L, KICK_L, KICK_L + 9);
    if (StrikeBack(PH_KICK_BACK_L, KICK_L)) {
      EndAction(kStandLeft, true);
      g.playerX -= g.kickEndShiftL;
      // True lets the landing foot sound in the yard as well; throws and jumps pass false and stay
      // silent there.
      PlayFootstepSound(true);
    }
  } else if (g.playerAction == ST_KICK_RIGHT) {
    StrikeOut(PH_KICK_OUT_R, KICK_R, KICK_R + 9);
    if (StrikeBack(PH_KICK_BACK_R, KICK_R)) {
      EndAction(kStandRight, false);
      g.playerX += g.kickEndShiftR;
      PlayFootstepSound(false);
    }
  }
}

// ---- low punch: down to a kneel, drop, punch, and the same way back ----------

// dir is -1 facing left, +1 facing right: the kneeling punch shifts toward the facing.
void LowPunchIn(uint8_t phase, int32_t kneelFirst, int32_t punchFirst, int dir) {
  // Tick(2) steps on each pass, so the way in takes 19: nine kneeling frames, then ten punching
  // ones. The way out uses Tick(3) and moves on every second pass.
  if (g.actionPhase != phase || !Tick(2)) return;
  const int32_t f = g.playerFrame;
  const int32_t kneelLast = kneelFirst + 8, punchLast = punchFirst + 9;
  // Both ranges stop short of the frames handled below: the last kneeling frame has to jump to
  // another family, and the step onto the last punch frame must also change the phase.
  if (InRange(f, kneelFirst, kneelLast - 1) || InRange(f, punchFirst, punchLast - 2)) {
    ++g.playerFrame;
  } else if (f == kneelLast) {
    // The drop and sideways shift happen at the moment the frame families change. LowPunchOut
    // takes both back at the same crossing, so the two fields must not change during the action.
    g.playerFrame = punchFirst;
    g.playerY += g.lowPunchDropY;
    g.playerX += dir * g.lowPunchShiftX;
  } else if (f == punchLast - 1) {
    g.playerFrame = punchLast;
    g.actionPhase = uint8_t(phase + 1);
  } else {
    // Reached from a standing frame such as 1 or 32, which lies in neither range.
    g.playerFrame = kneelFirst;
  }
}

bool LowPunchOut(uint8_t phase, int32_t kneelFirst, int32_t punchFirst, int dir) {
  if (g.actionPhase != phase || !Tick(3)) return false;
  const int32_t f = g.playerFrame;
  // Has to come before StepDown, which would otherwise count on below the punch family instead of
  // crossing to the last kneeling frame.
  if (f == punchFirst) {
    g.playerFrame = kneelFirst + 8;
    g.playerY -= g.lowPunchDropY;
    g.playerX -= dir * g.lowPunchShiftX;
    return false;
  }
  return StepDown(kneelFirst);
}

void StepLowPunch() {
  if (g.playerAction == ST_LOW_PUNCH_LEFT) {
    LowPunchIn(PH_LOW_IN_L, KNEEL_L + 1, LOW_L, -1);
    if (LowPunchOut(PH_LOW_OUT_L, KNEEL_L + 1, LOW_L, -1)) {
      EndAction(kStandLeft, true);
      // With the kneeling shift already undone, this is the net travel of a low punch: 13 pixels
      // toward the facing.
      g.playerX -= 13;
    }
  } else if (g.playerAction == ST_LOW_PUNCH_RIGHT) {
    LowPunchIn(PH_LOW_IN_R, KNEEL_R + 1, LOW_R, 1);
    if (LowPunchOut(PH_LOW_OUT_R, KNEEL_R + 1, LOW_R, 1)) {
      EndAction(kStandRight, false);
      g.playerX += 13;
    }
  }
}

// ---- throw -------------------------------------------------------------------

void ReleaseShuriken(bool left) {
  if (g.shurikenFlying != 0) return;  // the count and points taken at the start stay taken
  // Measured from the figure as ThrowOut has already moved it. A right throw begun at x 100 stands
  // at 145 by now, so the shuriken starts at 191; a left one begun at 100 starts it at 130.
  g.shurikenX = g.playerX + (left ? 30 : 46);
  g.shurikenY = g.playerY + 40;
  g.shurikenFlying = 1;
}

void ThrowOut(uint8_t phase, int32_t first, bool left) {
  if (g.actionPhase != phase || !Tick(3)) return;
  const int32_t f = g.playerFrame;
  const int32_t last = first + 9;
  // True at the first step alone, so the lift is applied once; StepThrow adds it back when the
  // action ends.
  if (!InRange(f, first + 1, last)) {
    g.playerFrame = first + 1;
    g.playerY -= g.throwLift;
    if (!left) g.playerX += 45;
  } else if (f == first + 4) {
    // The frame is advanced by hand here so that the release falls on one step of the way out. The
    // way back passes the same frames through StrikeBack, which releases nothing.
    g.playerFrame = first + 5;
    ReleaseShuriken(left);
  } else if (StepUp(last)) {
    g.actionPhase = uint8_t(phase + 1);
  }
}

void StepThrow() {
  if (g.playerAction == ST_THROW_LEFT) {
    ThrowOut(PH_THROW_OUT_L, THROW_L, true);
    if (StrikeBack(PH_THROW_BACK_L, THROW_L)) {
      EndAction(kStandLeft, true);
      g.playerX -= g.throwEndShiftL;
      g.playerY += g.throwLift;
      PlayFootstepSound(false);
    }
  } else if (g.playerAction == ST_THROW_RIGHT) {
    ThrowOut(PH_THROW_OUT_R, THROW_R, false);
    if (StrikeBack(PH_THROW_BACK_R, THROW_R)) {
      EndAction(kStandRight, false);
      g.playerX += g.throwEndShiftR;
      g.playerY += g.throwLift;
      PlayFootstepSound(false);
    }
  }
}

// ---- running -------------------------------------------------------------------

void TakeRunningStep(int dir) {
  // Called on every second pass of a run, so Shift takes effect at the next running step, and
  // turbo stays as last set until another step or ResetToIdle changes it.
  if (Held(KEY_LEFT_SHIFT)) {
    g.playerX += dir * 19;
    g.turboOn = 1;
    g.timeTickFrames = 80;
  } else {
    g.playerX += dir * 9;
    g.turboOn = 0;
    g.timeTickFrames = 300;
  }
}

void CountFootstep() {
  // Advances the counter in place of Tick, which is why RunLeft and RunRight compare it with 3 and
  // reset it themselves.
  ++g.playerAnimCounter;
  ++g.footstepTick;
  // Counts passes, not steps or pixels, so the footfall comes every 30 running passes with or
  // without turbo.
  if (g.footstepTick == 30) {
    PlayFootstepSound(true);
    g.footstepTick = 0;
  }
}

// The caller passes the opposite arrow. With both arrows down neither run proceeds, and
// ResetToIdle does not act either, so the figure keeps its frame and state.
bool OtherKeysUp(int arrow) {
  return !Held(arrow) && !Held(KEY_DOWN) && !Held(KEY_X) && !Held(KEY_SPACE) && !Held(KEY_UP) &&
         !Held(KEY_LEFT_CTRL) && !Held(KEY_C) && !Held(KEY_RIGHT_CTRL);
}

void RunLeft() {
  // The comparison with ST_RUN_RIGHT relies on idle and the two running states being numbered no
  // higher than it, and the actions above it.
  if (!Held(KEY_LEFT) || g.playerAction > ST_RUN_RIGHT || !OtherKeysUp(KEY_RIGHT) || Riding()) return;
  g.playerFacing = FACING_LEFT;
  g.playerAction = ST_RUN_LEFT;
  CountFootstep();
  if (g.playerAnimCounter != 3) return;
  // The run cycle is frames 2 to 31 (left) and 33 to 62 (right).
  if (g.playerFrame > 31) g.playerFrame = 2;
  // Standing frame 1 and the cycle's end, 31, both lead to 2. A frame from outside, say 45 after
  // running right, was just set to 2 and goes on to 3 in the same step.
  if (g.playerFrame == kStandLeft || g.playerFrame == 31) g.playerFrame = 2;
  else if (g.playerFrame >= 2 && g.playerFrame <= 30) ++g.playerFrame;
  TakeRunningStep(-1);
  g.playerAnimCounter = 1;
}

void RunRight() {
  if (!Held(KEY_RIGHT) || g.playerAction > ST_RUN_RIGHT || !OtherKeysUp(KEY_LEFT) || Riding()) return;
  g.playerFacing = FACING_RIGHT;
  g.playerAction = ST_RUN_RIGHT;
  CountFootstep();
  if (g.playerAnimCounter != 3) return;
  // A left-hand frame such as 10 becomes 33 here and 34 just below.
  if (g.playerFrame < 32 || g.playerFrame > 92) g.playerFrame = 33;
  if (g.playerFrame == kStandRight || g.playerFrame == 62) g.playerFrame = 33;
  else if (g.playerFrame >= 33 && g.playerFrame <= 61) ++g.playerFrame;
  TakeRunningStep(1);
  g.playerAnimCounter = 1;
}

void ResetToIdle() {
  // An action under way is left alone until EndAction. While standing this runs on each pass,
  // which keeps the shared counter at 1 and the old phase cleared for StartAction.
  if (Held(KEY_LEFT) || Held(KEY_RIGHT) || g.playerAction > ST_RUN_RIGHT) return;
  g.playerFrame = FacingLeft() ? kStandLeft : kStandRight;
  g.playerAnimCounter = 1;
  g.playerAction = ST_IDLE;
  g.actionPhase = 0;
  g.footstepTick = 0;
  g.turboOn = 0;
  g.timeTickFrames = 300;
}

// ---- jump ------------------------------------------------------------------------

void JumpMove(bool left, bool rising) {
  g.playerX += left ? -12 : 12;
  g.playerY += rising ? -6 : 6;
}

void StepJump() {
  // Kept in a local because EndAction rewrites playerAction before the last JumpMove needs the
  // direction.
  const bool left = g.playerAction == ST_JUMP_LEFT;
  if (!left && g.playerAction != ST_JUMP_RIGHT) return;
  const int32_t first = left ? JUMP_L : JUMP_R;
  const int32_t last = first + 9;
  if (g.actionPhase == PH_JUMP_RISE && Tick(4)) {
    if (!InRange(g.playerFrame, first + 1, last)) g.playerFrame = first + 1;
    else if (StepUp(last)) g.actionPhase = PH_JUMP_FALL;
    // Moves on the turning step too, so the rise makes ten moves: 120 pixels across and 60 up.
    JumpMove(left, true);
  }
  if (g.actionPhase == PH_JUMP_FALL && Tick(4)) {
    if (StepDown(first)) {
      // The left jump keeps its first frame; the right one stands at once, 21 pixels back.
      EndAction(left ? first : kStandRight, left);
      // Ten rising and ten falling moves carry either jump 240 pixels, so the right one comes to
      // 219 net.
      if (!left) g.playerX -= 21;
      PlayFootstepSound(false);
    }
    // The ending step moves as well. Without it the fall would have nine moves against ten rising,
    // and the figure would finish 6 pixels too high.
    JumpMove(left, false);
  }
}

}  // namespace

void DrawPlayer() {
  // Up to 182 the frame number is itself the sprite number. A frame outside both ranges draws
  // nothing.
  if (g.playerFrame >= 1 && g.playerFrame <= kLastFrame) {
    BlitSpriteAlpha(g.playerFrame, g.playerX, g.playerY, g.playerAlpha);
  } else if (g.playerFrame >= kDieFirst && g.playerFrame <= kDieLast) {
    BlitSpriteAlpha(g.playerFrame + kDieSpriteShift, g.playerX, g.playerY, g.playerAlpha);
  }
}

void UpdateDeath() {
  // The gameEnding test lets the collapse begin once, though energy or time may stay at 0
  // afterwards. Setting the flag also starts the fade in AdvanceEndFade, which runs alongside the
  // fall.
  if (g.gameEnding == 0 && (g.playerEnergy < 1 || g.timeLeft < 1)) {
    g.heartAlive = 0;
    g.gameEnding = 1;
    PlaySound(SND_PLAYER_DIES);
    // Replaces whatever action was running. Its phase may stay behind, but the step functions
    // check playerAction first and so ignore it.
    g.playerAction = FacingLeft() ? ST_DIE_LEFT : ST_DIE_RIGHT;
    g.deathFrameDelay = 7;
  }
  const bool left = g.playerAction == ST_DIE_LEFT;
  if (!left && g.playerAction != ST_DIE_RIGHT) return;
  ++g.playerAnimCounter;
  if (g.playerAnimCounter != g.deathFrameDelay) return;
  // Slow until the knees give (188 / 199), then quick to the floor.
  const int32_t first = left ? 184 : 194;
  // On the left the frames run 184 to 192: up to 187 they change every 6 passes, and from 188,
  // where the delay drops to 3, every 2. The last frame then stays.
  const int32_t knees = left ? 187 : 198;
  const int32_t last = left ? 192 : 202;
  int32_t& f = g.playerFrame;
  if (f < first) {
    f = first;
  } else if (f == knees) {
    f = knees + 1;
    g.deathFrameDelay = 3;
  } else if (f < last) {
    ++f;
  }
  g.playerAnimCounter = 1;
}

void UpdatePlayerActions() {
  // Comes first so that a figure whose keys were just released is idle in time for the starts
  // below. Each start precedes its step function, so a new action gets its first tick in the same
  // pass.
  ResetToIdle();
  RunLeft();
  RunRight();
  StartAction(Held(KEY_DOWN), ST_SEARCH_LEFT, PH_SEARCH_DOWN_L, PH_SEARCH_DOWN_R, false);
  StepSearch();
  if (StartAction(Held(KEY_SPACE), ST_PUNCH_LEFT, PH_PUNCH_OUT_L, PH_PUNCH_OUT_R, true))
    PlaySound(SND_SWING);
  StepPunch();
  if (StartAction(Held(KEY_X), ST_LOW_PUNCH_LEFT, PH_LOW_IN_L, PH_LOW_IN_R, true))
    PlaySound(SND_SWING);
  StepLowPunch();
  if (StartAction(Held(KEY_UP), ST_KICK_LEFT, PH_KICK_OUT_L, PH_KICK_OUT_R, true))
    PlaySound(SND_SWING);
  StepKick();
  // The count is tested first, so with none left the key does nothing.
  if (g.shurikenCount > 0 && StartAction(Held(KEY_LEFT_CTRL) || Held(KEY_RIGHT_CTRL), ST_THROW_LEFT,
                                         PH_THROW_OUT_L, PH_THROW_OUT_R, true)) {
    g.shurikenDir = g.playerFacing;
    --g.shurikenCount;
    // May take the score below 0 for the moment; ClampRunCounters brings it back to 0 at the end
    // of the pass, after TrackScoreChange has read the change.
    g.playerScore -= 2;
  }
  StepThrow();
}

void UpdateJump() {
  // Both directions share one rising phase, since StepJump tells them apart by playerAction. The
  // play loop calls this after UpdatePlayerActions, so a jump gives way to another action started
  // in that pass.
  StartAction(Held(KEY_C), ST_JUMP_LEFT, PH_JUMP_RISE, PH_JUMP_RISE, true);
  StepJump();
}

void PlayFootstepSound(bool withYard) {
  // Needed here because the cases call StartSound directly, not PlaySound.
  if (g.soundOn != 1) return;
  switch (g.roomArea) {
    case AREA_GARDEN:
    case AREA_GRASSLAND: StartSound(SND_STEP_GRASS); break;
    case AREA_INDOOR: StartSound(SND_STEP_INDOOR); break;
    case AREA_CELLAR: StartSound(SND_STEP_CELLAR); break;
    case AREA_CAVE: StartSound(SND_STEP_CAVE); break;
    case AREA_VAULT: StartSound(SND_STEP_VAULT); break;
    case AREA_BAMBOO: StartSound(SND_STEP_BAMBOO); break;
    case AREA_YARD:
      if (withYard) StartSound(SND_STEP_YARD);
      break;
    default: break;  // the sky has no floor to sound
  }
  // Cuts off a cellar step still sounding once a footstep falls in some other area.
  if (g.roomArea != AREA_CELLAR) HaltIfLoaded(SND_STEP_CELLAR);
}
