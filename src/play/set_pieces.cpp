// The scripted events of a game: the machine's alarm with its bonus and drain, the two
// helicopters, the token game of room 106, the skull ring of room 70 and the finale jingle.
#include "play/set_pieces.h"

#include "core/play_sound.h"
#include "core/sounds.h"
#include "core/sprites.h"
#include "core/state.h"
#include "platform/platform.h"
#include "play/room_changes.h"
#include "rooms/rooms.h"

namespace {

constexpr int kTokenRoom = 106;
constexpr int kSkullRoom = 70;
constexpr int kTokensToWin = 6;
constexpr int kSlidingTokenY = 546;
constexpr int kCruiseHeight = 120;

void AdvanceRotor(int8_t& rotor, int32_t& tick, uint8_t delay) {
  if (rotor == 1 && tick == 0) PlaySound(SND_ROTOR);
  if (++tick >= delay) {
    if (rotor != 0) rotor = static_cast<int8_t>(rotor >= 3 ? 1 : rotor + 1);
    tick = 0;
  }
}

using CloudTable = std::array<int32_t, CLOUD_TABLE>;

void ScatterSkyClouds(int count, CloudTable& x, CloudTable& y, CloudTable& speed) {
  for (int i = 1; i <= count; ++i) {
    x[i] = RandomBetween(1500, 2000);
    y[i] = RandomBetween(100, 520);
    speed[i] = RandomBetween(1, 3);
  }
}

// Room 163's sky is full of clouds for the flight out.
// As designed: every layer's clouds at y 100..520, x 1500..2000, unlike a new game's
// bands of y 0..30, 30..70 and 70..100 at x 1200..4000.
void FillSkyOfRoom163() {
  g.cloudCount1 = static_cast<int8_t>(RandomBetween(3, 10));
  g.cloudCount2 = static_cast<int8_t>(RandomBetween(3, 10));
  g.cloudCount3 = static_cast<int8_t>(RandomBetween(3, 10));
  g.cloudCount6 = RandomBetween(3, 10);
  g.cloudCount7 = static_cast<int8_t>(RandomBetween(3, 10));
  g.cloudCount8 = static_cast<int8_t>(RandomBetween(3, 10));
  ScatterSkyClouds(g.cloudCount1, g.cloud1X, g.cloud1Y, g.cloud1Speed);
  ScatterSkyClouds(g.cloudCount2, g.cloud2X, g.cloud2Y, g.cloud2Speed);
  ScatterSkyClouds(g.cloudCount3, g.cloud3X, g.cloud3Y, g.cloud3Speed);
  ScatterSkyClouds(g.cloudCount6, g.cloud6X, g.cloud6Y, g.cloud6Speed);
  ScatterSkyClouds(g.cloudCount7, g.cloud7X, g.cloud7Y, g.cloud7Speed);
  ScatterSkyClouds(g.cloudCount8, g.cloud8X, g.cloud8Y, g.cloud8Speed);
}

// Climbs and tilts left out of room 143, then cruises off the screen into room 163.
void FlyLeftHelicopter() {
  if (g.heliLeftPhase == 1 && g.heliLeftBoarded == 1) {
    g.playerAlpha = 0;
    --g.heliLeftY;
    g.heliLeftTilt -= 0.1f;
    --g.heliLeftX;
    if (g.heliLeftY <= kCruiseHeight) {
      g.heliLeftY = kCruiseHeight;
      g.heliLeftX -= 5;
      if (g.heliLeftTilt < -20.0f) g.heliLeftTilt = -20.0f;
      if (g.heliLeftX < -450) {
        PlaySound(SND_GATE);
        g.heliLeftPhase = 2;
        g.heliLeftX = 510;
        g.heliLeftY = 160;
        g.heliLeftTilt = 0.0f;
        FillSkyOfRoom163();
        LeaveRoom({WAY_FLIGHT, FlightTarget(143)});
      }
    }
  }
  if (g.heliLeftPhase == 2) {
    --g.heliLeftX;
    if (g.heliLeftX < -300) g.heliLeftPhase = 3;
  }
}

// Climbs and tilts right out of room 140 and lands the player where the room's door leads.
void FlyRightHelicopter() {
  if (g.heliRightFlying != 1) return;
  g.playerAlpha = 0;
  --g.heliRightY;
  g.heliRightTilt += 0.1f;
  ++g.heliRightX;
  if (g.heliRightY > kCruiseHeight) return;
  g.heliRightY = kCruiseHeight;
  g.heliRightX += 5;
  if (g.heliRightTilt > 20.0f) g.heliRightTilt = 20.0f;
  if (g.heliRightX <= 900) return;
  PlaySound(SND_GATE);
  g.heliRightFlying = 0;
  g.playerAlpha = 255;
  LeaveRoom({WAY_FLIGHT, FlightTarget(140)});
}

// Fades with the fall; above the top edge the values from 256 on wrap round.
uint8_t TokenAlphaAt(int32_t y) { return static_cast<uint8_t>(RoundToInt(255 - 0.34 * y)); }

void DropTokens(int count, std::array<int32_t, MINUS_TOKEN_TABLE>& x,
                std::array<int32_t, MINUS_TOKEN_TABLE>& y,
                std::array<int32_t, MINUS_TOKEN_TABLE>& speed,
                std::array<uint8_t, MINUS_TOKEN_TABLE>& alpha) {
  for (int i = 1; i <= count; ++i) y[i] += speed[i];
  for (int i = 1; i <= count; ++i) {
    alpha[i] = TokenAlphaAt(y[i]);
    if (y[i] > 502) {
      x[i] = RandomBetween(60, 980);
      y[i] = -RandomBetween(100, 1100);
      speed[i] = RandomBetween(1, 3);
    }
  }
}

static_assert(MINUS_TOKEN_TABLE == PLUS_TOKEN_TABLE, "both token lists share DropTokens");

void MoveTokens() {
  if (g.currentRoom != kTokenRoom || g.tokenGameWon != 0) return;
  for (int i = 1; i <= 6; ++i) {
    if (g.slidingTokenX[i] > 974) g.slidingTokenDir[i] = 1;
    if (g.slidingTokenX[i] < 0) g.slidingTokenDir[i] = 0;
    g.slidingTokenX[i] += g.slidingTokenDir[i] == 0 ? g.slidingTokenSpeed[i] : -g.slidingTokenSpeed[i];
  }
  g.minusTokenAngle += 0.6f;
  g.plusTokenAngle += 0.5f;
  DropTokens(g.minusTokenCount, g.minusTokenX, g.minusTokenY, g.minusTokenSpeed, g.minusTokenAlpha);
  DropTokens(g.plusTokenCount, g.plusTokenX, g.plusTokenY, g.plusTokenSpeed, g.plusTokenAlpha);
}

// The player's shape for every set-piece touch is the standing figure, whatever he shows.
bool PlayerTouches(int sprite, int32_t x, int32_t y) {
  return SpritesTouchPixels(SPR_PLAYER_RUN_LEFT_FIRST, g.playerX, g.playerY, sprite, x, y) == 1;
}

}  // namespace

void PlayFinaleJingle() {
  // With sound off the request waits, so the jingle comes as soon as sound is back on.
  if (g.finaleSoundState == 1 && g.soundOn == 1) {
    StartSound(SND_FINALE);
    g.finaleSoundState = 2;
  }
}

void RunSetPieces() {
  if (g.machineRunning == 1 && g.soundOn == 1 && g.alarmSilenced == 0) {
    if (++g.alarmTick > 10) {
      StartSound(SND_ALARM);
      g.alarmTick = 0;
    }
  }
  if (g.machineRunning == 1 && g.alarmSilenced == 0 && g.timeBonusAdded == 0) {
    g.playerScore += g.timeLeft;
    g.timeBonusAdded = 1;
  }
  if (g.machineRunning == 1 && g.timeBonusAdded == 1 && g.heliLeftBoarded == 0) {
    if (++g.alarmScoreTick > 341) {
      g.playerScore -= 100;
      g.alarmScoreTick = 0;
    }
  }

  if (g.machineRunning == 1 && g.heliLeftRotorLatched == 0) {
    g.heliLeftRotor = 1;
    g.heliLeftRotorLatched = 1;
  }
  if (g.currentRoom == 143 || g.currentRoom == 163) {
    AdvanceRotor(g.heliLeftRotor, g.heliLeftRotorTick, g.heliLeftRotorDelay);
  }
  FlyLeftHelicopter();

  if (g.floppyCount == 5 && g.heliRightRotorLatched == 0) {
    g.heliRightRotor = 1;
    g.heliRightRotorLatched = 1;
  }
  if (g.currentRoom == 140) {
    AdvanceRotor(g.heliRightRotor, g.heliRightRotorTick, g.heliRightRotorDelay);
  }
  FlyRightHelicopter();

  MoveTokens();
}

void TurnSkulls() {
  for (int a = 1; a <= 6; ++a) g.skullAngle[a] += g.skullState[a] == 1 ? 0.6f : -0.6f;
}

void TouchTokens() {
  if (g.currentRoom != kTokenRoom || g.tokenGameWon != 0) return;
  // Both lists run to their end even in the frame of a win.
  // As designed: a plus and a minus touched in one frame leave the tally at 0, also in the
  // frame of a win, which stays won.
  for (int i = 1; i <= g.plusTokenCount; ++i) {
    if (!PlayerTouches(SPR_PLUS_TOKEN, g.plusTokenX[i], g.plusTokenY[i])) continue;
    g.plusTokenY[i] = -RandomBetween(100, 1100);
    ++g.plusTokensCaught;
    PlaySound(SND_TOKEN_PLUS);
    if (g.plusTokensCaught == kTokensToWin) {
      g.tokenGameWon = 1;
      g.playerScore += 1500;
      PlaySound(SND_TOKEN_GAME_WON);
    }
  }
  for (int i = 1; i <= g.minusTokenCount; ++i) {
    if (!PlayerTouches(SPR_MINUS_TOKEN, g.minusTokenX[i], g.minusTokenY[i])) continue;
    g.minusTokenY[i] = -RandomBetween(100, 1100);
    g.plusTokensCaught = 0;
    PlaySound(SND_TOKEN_MINUS);
  }
}

void DrawTokens() {
  if (g.key107 != 0 || g.currentRoom != kTokenRoom) return;
  if (g.tokenGameWon == 0) {
    for (int i = 1; i <= g.minusTokenCount; ++i) {
      BlitSpriteAlpha(SPR_MINUS_TOKEN, g.minusTokenX[i], g.minusTokenY[i], g.minusTokenAlpha[i]);
      SetSpriteAngle(SPR_MINUS_TOKEN, g.minusTokenAngle, ANGLE_SET);
    }
    for (int i = 1; i <= g.plusTokenCount; ++i) {
      BlitSpriteAlpha(SPR_PLUS_TOKEN, g.plusTokenX[i], g.plusTokenY[i], g.plusTokenAlpha[i]);
      SetSpriteAngle(SPR_PLUS_TOKEN, g.plusTokenAngle, ANGLE_SET);
    }
    // Every sliding token moves; only as many as are caught are shown.
    for (int i = 1; i <= g.plusTokensCaught; ++i) {
      BlitSpriteAlpha(SPR_SLIDING_TOKEN, g.slidingTokenX[i], kSlidingTokenY, 254);
      SetSpriteAngle(SPR_SLIDING_TOKEN, g.minusTokenAngle, ANGLE_SET);
    }
  } else {
    for (int i = 1; i <= g.plusTokensCaught; ++i) {
      BlitSpriteAlpha(SPR_SLIDING_TOKEN, 175 + 70 * i, kSlidingTokenY, 252);
    }
  }
}

void UpdateMachineRunning() {
  if (g.terminalActivated == 1 && g.plasmaInserted == 1) g.machineRunning = 1;
}

// Every frame of contact flips a skull again, so a long touch may leave it as it was.
void TouchSkulls() {
  if (g.currentRoom != kSkullRoom) return;
  for (int a = 1; a <= 6; ++a) {
    if (SpritesOverlap(SPR_PLAYER_RUN_LEFT_FIRST, g.playerX, g.playerY, SPR_SKULL, g.skullX[a],
                       g.skullY[a]) == 1) {
      g.skullState[a] = static_cast<int8_t>(g.skullState[a] == 1 ? 0 : 1);
    }
  }
  bool alike = true;
  for (int a = 2; a <= 6; ++a) alike = alike && g.skullState[a] == g.skullState[1];
  g.skullPuzzleSolved = alike ? 1 : 0;
}
