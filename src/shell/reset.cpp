#include "shell/reset.h"

#include "core/sounds.h"
#include "core/state.h"
#include "play/hotspots.h"
#include "rooms/rooms.h"

namespace {

// A field that changes during play needs a line here or in a later helper, or its old value
// carries into the next game. The score table, windowOpen and soundOn are left out on purpose:
// Main sets them once, and clearing them here would lose them on each return to the title.
void SetFixedValues() {
  // Frame loop.
  g.gameMusicStarted = 0;
  g.gameEnding = 0;
  g.gameCompleted = 0;
  g.gameOverPending = 0;
  g.endFadeAlpha = 0;
  // As designed: paused is not reset here; a game always ends unpaused.
  // Title screen.
  // As designed: titleMessagePhase is not reset, so a title screen starts its line fader in
  // the phase the last one was left in.
  g.titleMusicStarted = 0;
  g.titleBackdropAlpha = 255;
  // Upper bound of the message draw in DrawSingleValues, which narrows the result to int8_t, so it
  // has to stay at 127 or below.
  g.titleMessageCount = 41;
  g.titleFrameCounter = 0;
  g.titleMessageAlpha = 255;
  g.titleMessageY = 219;
  g.titleTableTagX = 430;
  g.titleTableTopY = 382;
  g.titleTableScoreX = 535;
  g.titleTableColourR = 255;
  g.titleTableColourG = 255;
  g.titleTableColourB = 255;
  // Player.
  g.playerX = 650;
  g.playerY = 350;
  g.playerFrame = 1;
  g.playerAction = ST_IDLE;
  g.playerFacing = FACING_LEFT;
  g.playerAnimCounter = 1;
  g.playerAlpha = 255;
  g.footstepTick = 0;
  g.turboOn = 0;
  g.lowPunchDropY = 70;
  g.lowPunchShiftX = 20;
  g.searchEndShiftL = 29;
  g.searchEndShiftR = 15;
  g.kickEndShiftL = -13;
  g.kickEndShiftR = 8;
  g.throwLift = 15;
  g.throwEndShiftL = 13;
  g.throwEndShiftR = -45;
  // Run counters.
  g.playerScore = 0;
  g.playerEnergy = 300;
  g.timeLeft = 999;
  g.shurikenCount = 10;
  g.floppyCount = 0;
  g.frameCounter = 0;
  g.timeTickFrames = 300;
  g.framesInRoom = 0;
  // As designed: timeTick is not reset, so the first unit of a game may go early.
  // Guard.
  g.guardY = 330;
  g.guardPlan = 0;
  g.guardStepDelay = 4;
  g.guardKnifeX = 0;
  g.guardKnifeY = 0;
  g.lastHitSoundFrame = 0;
  // Quest.
  g.key22 = 0;
  g.key59 = 0;
  g.key75 = 0;
  g.key70 = 0;
  g.key92 = 0;
  g.key107 = 0;
  g.key142 = 0;
  g.key131 = 0;
  g.key161 = 0;
  g.key150 = 0;
  g.plasmaReady = 0;
  g.terminalActivated = 0;
  g.plasmaInserted = 0;
  g.machineRunning = 0;
  g.specialBonusTaken = 0;
  g.shieldActive = 0;
  g.shieldTimer = 0;
  g.orbPuzzleALit = 3;
  g.orbPuzzleBLit = 3;
  g.room7PointsNeeded = 2000;
  g.room7DigitsY = 350;
  // Mend: a new game clears every near flag and stashOpen and rests every pop-up fade and
  // pulse direction, not only the four pop-up sizes, so nothing of the last game's lingers.
  // As designed: the pop-up angles, the label blink and its colours run on across games.
  ClearNearFlags();
  RestPopups();
  // Status panel.
  g.heartTick = 0;
  g.heartAlive = 1;
  g.heartPulse = 46.0f;
  g.scoreDigitsY = 689;
  g.timeDigitsY = 689;
  g.shurikenDigitsX = 97;
  g.shurikenDigitsY = 725;
  g.hudKeyIconX = 263;
  g.hudKeyIconStep = 39;
  g.floppyIconSize = 48;
  g.shurikenHudVisible = 1;
  g.turboBlinkFading = 1;
  g.turboBlinkAlpha = 0;
  g.searchHintSize = 30;
  g.scorePopupAlpha = 0;
  g.scorePopupX = 370;
  g.scorePopupY = 640;
  g.startBannerFrames = 880;
  g.startBannerAlpha = 255;
  g.startBannerDone = 0;
  // Room change and hint arrows.
  g.arrowAlpha = 255;
  // Day, night and ambient life.
  g.dayAlpha = 255;
  g.nightAlpha = 0;
  g.dayNightPhase = PHASE_DAY_RISING;
  g.dayNightTimer = 0;
  g.batFlapTick = 0;
  g.leafFlipTick = 0;
  g.butterflyFlapTick = 0;
  g.dogY = 404;
  // Set pieces.
  g.machineHumTick = 90;
  g.alarmTick = 0;
  g.alarmSilenced = 0;
  g.alarmScoreTick = 0;
  g.timeBonusAdded = 0;
  g.heliRightX = 73;
  g.heliRightY = 287;
  g.heliRightTilt = 0.0f;
  g.heliRightRotor = 0;
  g.heliRightRotorDelay = 12;
  g.heliRightRotorLatched = 0;
  g.heliRightFlying = 0;
  g.heliLeftX = 377;
  g.heliLeftY = 305;
  g.heliLeftTilt = 0.0f;
  g.heliLeftRotor = 0;
  g.heliLeftRotorDelay = 13;
  g.heliLeftRotorLatched = 0;
  g.heliLeftBoarded = 0;
  g.heliLeftPhase = 0;
  // This count and the next bound the loops in DrawFallingTokens, which write slots 1..16 and
  // 1..3; raising either needs token tables that hold the higher index.
  g.minusTokenCount = 16;
  g.plusTokenCount = 3;
  g.plusTokensCaught = 0;
  g.tokenGameWon = 0;
  // Special rooms.
  g.orbPuzzleASpinDone = 0;
  g.orbPuzzleBSpinDone = 0;
  g.orbPuzzleASpinFrames = 0;
  g.orbPuzzleBSpinFrames = 0;
  g.robotArmFrame = 1;
  g.robotArmTimer = 0;
  g.robotArmDone = 0;
  g.houseX = -10;
  g.houseY = 390;
  g.houseFlashing = 0;
  g.houseTintR = 0;
  g.houseTintG = 0;
  g.houseTintB = 0;
  g.finaleSoundState = 0;
  g.fanSpeedA = 3;
  g.fanSpeedB = 4;
  // As designed: the fan angles and timers of rooms 162 and 164 are never reset.
  // Game-over screen.
  g.gameOverFigureSprite = 6002;
  g.gameOverFigureAlpha = 255;
  g.finalScoreY = 406;
  g.initialsX = 492;
  g.initialsY = 507;
}

// Runs after SetFixedValues because the first range ends at titleMessageCount. Each dog gets its
// own delay, position and speed, so the two seldom move in step.
void DrawSingleValues() {
  g.titleMessageIndex = static_cast<int8_t>(RandomBetween(1, g.titleMessageCount));
  g.dogAFrameDelay = static_cast<uint8_t>(RandomBetween(5, 6));
  g.dogBFrameDelay = static_cast<uint8_t>(RandomBetween(5, 6));
  g.dogAX = RandomBetween(0, 1000);
  g.dogBX = RandomBetween(0, 1000);
  g.dogASpeed = static_cast<int8_t>(RandomBetween(15, 18));
  g.dogBSpeed = static_cast<int8_t>(RandomBetween(15, 18));
}

using CloudTable = std::array<int32_t, CLOUD_TABLE>;

// Fills slots 1..count only. Higher slots keep what an earlier reset left there, so readers have
// to stop at the layer's count. With x at 1200 or more, each cloud starts to the right of the
// 1024-pixel surface and none is in view at first.
void DrawCloudLayer(int count, CloudTable& x, CloudTable& y, CloudTable& speed, int yMin,
                    int yMax) {
  for (int i = 1; i <= count; ++i) {
    x[i] = RandomBetween(1200, 4000);
    y[i] = RandomBetween(yMin, yMax);
    speed[i] = RandomBetween(1, 3);
  }
}

// The counts are drawn before the layers because each one limits its layer's loop. Layers 1 and 6,
// 2 and 7, and 3 and 8 share the height bands 0-30, 30-70 and 70-100.
void DrawClouds() {
  g.cloudCount1 = static_cast<int8_t>(RandomBetween(1, 4));
  g.cloudCount2 = static_cast<int8_t>(RandomBetween(1, 4));
  g.cloudCount3 = static_cast<int8_t>(RandomBetween(1, 4));
  g.cloudCount6 = RandomBetween(1, 4);
  g.cloudCount7 = static_cast<int8_t>(RandomBetween(1, 4));
  g.cloudCount8 = static_cast<int8_t>(RandomBetween(1, 4));
  DrawCloudLayer(g.cloudCount1, g.cloud1X, g.cloud1Y, g.cloud1Speed, 0, 30);
  DrawCloudLayer(g.cloudCount2, g.cloud2X, g.cloud2Y, g.cloud2Speed, 30, 70);
  DrawCloudLayer(g.cloudCount3, g.cloud3X, g.cloud3Y, g.cloud3Speed, 70, 100);
  DrawCloudLayer(g.cloudCount6, g.cloud6X, g.cloud6Y, g.cloud6Speed, 0, 30);
  DrawCloudLayer(g.cloudCount7, g.cloud7X, g.cloud7Y, g.cloud7Speed, 30, 70);
  DrawCloudLayer(g.cloudCount8, g.cloud8X, g.cloud8Y, g.cloud8Speed, 70, 100);
}

// A game never starts with the skull ring already solved: all six alike are drawn again.
void DrawSkulls() {
  for (;;) {
    for (int a = 1; a <= 6; ++a) {
      // Evenly spaced in one row: the first skull lands at 244 and the sixth at 919.
      g.skullX[a] = 135 * a + 109;
      g.skullY[a] = 519;
      g.skullState[a] = static_cast<int8_t>(RandomBetween(0, 1));
    }
    // One skull that differs from the first is enough to leave. States 1,1,1,0,1,1 return at a =
    // 4, while 1,1,1,1,1,1 falls through and draws again. Only 2 of the 64 combinations are alike,
    // so repeats are rare.
    for (int a = 2; a <= 6; ++a)
      if (g.skullState[a] != g.skullState[1]) return;
  }
}

void DrawGuardEnergies() {
  // As designed: room 164's guard energy is never set; it keeps 0 for the whole run, so its
  // guard counts as beaten.
  for (int room = 1; room <= 163; ++room) g.roomGuardEnergy[room] = RandomBetween(15, 400);
  // As designed: room 164's down-sounded flag is never reset either.
  for (int room = 1; room <= 163; ++room) g.roomGuardDownSounded[room] = 0;
}

void DrawFallingTokens() {
  for (int i = 1; i <= g.minusTokenCount; ++i) {
    g.minusTokenX[i] = RandomBetween(60, 980);
    // Negative y puts the token 100 to 1100 pixels above the top edge, so the tokens come into
    // view spread out instead of in one row.
    g.minusTokenY[i] = -RandomBetween(100, 1100);
    g.minusTokenSpeed[i] = RandomBetween(1, 3);
  }
  for (int i = 1; i <= g.plusTokenCount; ++i) {
    g.plusTokenX[i] = RandomBetween(60, 980);
    g.plusTokenY[i] = -RandomBetween(100, 1100);
    g.plusTokenSpeed[i] = RandomBetween(1, 3);
  }
}

void DrawSlidingTokens() {
  for (int i = 1; i <= 6; ++i) {
    g.slidingTokenX[i] = RandomBetween(100, 800);
    g.slidingTokenDir[i] = static_cast<int8_t>(RandomBetween(0, 1));
    g.slidingTokenSpeed[i] = static_cast<int8_t>(RandomBetween(5, 7));
  }
}

// Both tables are refilled with 1..8 before shuffling, so each order holds every number exactly
// once whatever the last game left in it.
void ShuffleOrbOrders() {
  for (int i = 1; i <= 8; ++i) {
    g.orbPuzzleAOrder[i] = static_cast<uint8_t>(i);
    g.orbPuzzleBOrder[i] = static_cast<uint8_t>(i);
  }
  ShuffleArray(g.orbPuzzleAOrder.data(), 1, 8);
  ShuffleArray(g.orbPuzzleBOrder.data(), 1, 8);
}

// Room 2's entry set-up, done here so the first frame of a game runs no EnterRoom.
void EnterStartRoom() {
  g.leftRoom = 3;
  g.rightRoom = 1;
  g.wallLeft = 0;
  g.wallRight = 0;
  g.roomArea = AREA_GARDEN;

  SpawnScorpions();
  SpawnSpiders();

  // Room 2's energy was just drawn, so its guard starts alive.
  g.guardMode = 0;
  g.guardAlpha = 255;
  g.guardFacing = static_cast<int8_t>(RandomBetween(1, 2));
  g.guardFrameTimer = 1;
  // The first frame has to match the facing just drawn: facing 1 starts at frame 1, facing 2 at
  // frame 27.
  g.guardFrame = g.guardFacing == 1 ? 1 : 27;
  // Only x comes from the room table; guardY keeps the 330 set in SetFixedValues.
  g.guardX = g.roomGuardStartX[START_ROOM];

  g.roomJustEntered = 0;
  g.guardKnifeFlying = 0;
  g.shurikenFlying = 0;

  SpawnFlyers();

  // As designed: 1..12 leaves at a new game, against 1..13 at an edge crossing.
  g.leafCount = RandomBetween(1, 12);
  // Up to twelve leaves are set up; slots above leafCount keep old values and are not part of this
  // room.
  for (int i = 1; i <= g.leafCount; ++i) {
    g.leafX[i] = RandomBetween(1, 1023);
    // Leaves start at least 1000 pixels above the top edge, so the first ones arrive some time
    // after the game begins.
    g.leafY[i] = -RandomBetween(1000, 2300);
    g.leafSpeed[i] = RandomBetween(1, 3);
    g.leafKind[i] = static_cast<int8_t>(RandomBetween(1, 2));
    g.leafSway[i] = static_cast<int8_t>(RandomBetween(0, 1));
    g.leafAlpha[i] = 255;
  }
}

}  // namespace

void ResetGame() {
  SetFixedValues();
  DrawSingleValues();
  DrawClouds();
  DrawSkulls();
  DrawGuardEnergies();
  DrawFallingTokens();
  DrawSlidingTokens();
  ShuffleOrbOrders();
  SetSoundVolumes();
  // Zeroed before EnterStartRoom spawns the scorpions.
  for (int i = 1; i <= 10; ++i) g.scorpionTick[i] = 0;
  g.currentRoom = START_ROOM;
  EnterStartRoom();
}
