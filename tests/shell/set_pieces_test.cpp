// The machine's alarm, bonus and drain, both rotors and helicopter rides, the token game,
// the skull ring and the finale jingle, step by step on small solid pictures; and a boarded
// helicopter played through to the game-over screen.
#include <gtest/gtest.h>

#include <vector>

#include "core/sounds.h"
#include "core/sprites.h"
#include "core/state.h"
#include "platform/gfx_fixtures.h"
#include "play/play_loop.h"
#include "play/set_pieces.h"
#include "shell/game_fixture.h"
#include "shell/main.h"

namespace {

using play_test::SoundProbe;

constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

void LoadBlock(int sprite, int w, int h, uint32_t rgb, int mode = 0) {
  ASSERT_EQ(fixtures::Load(sprite, w, h, std::vector<uint32_t>(size_t(w) * h, rgb | 0xFF000000u),
                           mode),
            1);
}

bool Inked(int x, int y) { return harness::BackBufferPixel(x, y) != 0xFFFFFF; }

class SetPieces : public fixtures::Screen {
 protected:
  void SetUp() override {
    fixtures::Screen::SetUp();
    Defaults();
  }
  // The state every case starts from; sprites and sounds stay loaded.
  static void Defaults() {
    ResetGlobalState();
    g.soundOn = 1;
    g.currentRoom = 50;
    g.playerX = 500;
    g.playerY = 350;
    g.playerAlpha = 255;
    g.timeLeft = 640;
    g.playerScore = 1000;
    g.heliRightX = 73, g.heliRightY = 287, g.heliRightRotorDelay = 12;
    g.heliLeftX = 377, g.heliLeftY = 305, g.heliLeftRotorDelay = 13;
    g.roomDoorTarget[140] = 143;
  }
  void TearDown() override {
    SoundProbe::HaltAll();
    fixtures::Screen::TearDown();
  }
  static void Clear() { ClearBackBuffer(int32_t(fixtures::kWhite)); }
  // Runs one frame's set pieces and says whether the given sound started in it.
  static bool StepHearing(int sound) {
    HaltSound(sound);
    RunSetPieces();
    return SoundProbe::Level() != 0;
  }
};

// ---- machine, alarm, bonus and drain ---------------------------------------------------

TEST_F(SetPieces, TheMachineRunsOnceTerminalAndPlasmaAreBothInAndNeverStops) {
  const int cases[][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}};
  for (const auto& c : cases) {
    g.machineRunning = 0;
    g.terminalActivated = int8_t(c[0]);
    g.plasmaInserted = int8_t(c[1]);
    UpdateMachineRunning();
    EXPECT_EQ(g.machineRunning, c[2]) << c[0] << c[1];
  }
  g.terminalActivated = 0;
  UpdateMachineRunning();
  EXPECT_EQ(g.machineRunning, 1);
}

TEST_F(SetPieces, TheAlarmSoundsEvery11FramesOnlyWhileSoundIsOnAndNotSilenced) {
  SoundProbe probe;
  probe.Load(SND_ALARM, 3);
  g.machineRunning = 1;
  std::vector<int> heard;
  for (int frame = 1; frame <= 34; ++frame) {
    if (StepHearing(SND_ALARM)) heard.push_back(frame);
  }
  EXPECT_EQ(heard, (std::vector<int>{11, 22, 33}));

  // Sound off: no alarm, and its count stands still.
  g.soundOn = 0;
  const uint8_t tick = g.alarmTick;
  for (int frame = 0; frame < 30; ++frame) EXPECT_FALSE(StepHearing(SND_ALARM));
  EXPECT_EQ(g.alarmTick, tick);

  // Silenced at quest point 5: never again.
  g.soundOn = 1;
  g.alarmSilenced = 1;
  for (int frame = 0; frame < 30; ++frame) EXPECT_FALSE(StepHearing(SND_ALARM));
}

TEST_F(SetPieces, TheTimeBonusComesOnceThenTheScoreDrainsUntilBoarding) {
  for (int soundOn : {1, 0}) {
    SCOPED_TRACE(soundOn ? "sound on" : "sound off: bonus and drain all the same");
    Defaults();
    g.soundOn = int8_t(soundOn);
    RunSetPieces();
    EXPECT_EQ(g.playerScore, 1000);  // nothing before the machine runs
    g.machineRunning = 1;
    struct Mark {
      int frame, score;
    };
    // Frame 1: + the 640 seconds left; then -100 on every 342nd frame.
    const Mark marks[] = {{1, 1640}, {341, 1640}, {342, 1540}, {683, 1540}, {684, 1440}};
    int frame = 0;
    for (const Mark& m : marks) {
      while (frame < m.frame) {
        RunSetPieces();
        ++frame;
        g.timeLeft = 500;  // the time runs on: no second bonus
      }
      EXPECT_EQ(g.playerScore, m.score) << m.frame;
    }
    g.heliLeftBoarded = 1;
    for (int i = 0; i < 1000; ++i) RunSetPieces();
    EXPECT_EQ(g.playerScore, 1440);
  }

  // The alarm silenced before the machine runs: no bonus and so no drain.
  Defaults();
  g.alarmSilenced = 1;
  g.machineRunning = 1;
  for (int i = 0; i < 700; ++i) RunSetPieces();
  EXPECT_EQ(g.playerScore, 1000);
}

// ---- rotors ---------------------------------------------------------------------------

TEST_F(SetPieces, EachRotorTurnsInItsOwnRoomsOnceItsTriggerCame) {
  SoundProbe probe;
  probe.Load(SND_ROTOR, 2);
  struct Case {
    const char* name;
    bool left;  // which helicopter
    int room, machine, floppies;
    bool turns;
    int period;  // frames per picture
  };
  const Case cases[] = {
      {"left, room 143, machine running", true, 143, 1, 0, true, 13},
      {"left, room 163, machine running", true, 163, 1, 0, true, 13},
      {"left, room 143, machine off", true, 143, 0, 5, false, 13},
      {"left, room 140, machine running", true, 140, 1, 0, false, 13},
      {"right, room 140, five floppies", false, 140, 0, 5, true, 12},
      {"right, room 140, four floppies", false, 140, 1, 4, false, 12},
      {"right, room 143, five floppies", false, 143, 0, 5, false, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Defaults();
    g.currentRoom = c.room;
    g.machineRunning = int8_t(c.machine);
    g.floppyCount = int8_t(c.floppies);
    g.alarmSilenced = 1;
    const int8_t& rotor = c.left ? g.heliLeftRotor : g.heliRightRotor;
    std::vector<int> pictures, heard;
    for (int frame = 1; frame <= 4 * c.period; ++frame) {
      if (StepHearing(SND_ROTOR)) heard.push_back(frame);
      pictures.push_back(rotor);
    }
    if (!c.turns) {
      EXPECT_EQ(heard, std::vector<int>{});
      for (int picture : pictures) EXPECT_EQ(picture, pictures[0]);
      continue;
    }
    // Picture 1 for the first period, then 2, 3 and 1 again; a sound on each picture 1.
    const int p = c.period;
    EXPECT_EQ(pictures[0], 1);
    EXPECT_EQ(pictures[p - 2], 1);
    EXPECT_EQ(pictures[p - 1], 2);
    EXPECT_EQ(pictures[2 * p - 1], 3);
    EXPECT_EQ(pictures[3 * p - 1], 1);
    EXPECT_EQ(heard, (std::vector<int>{1, 3 * p + 1}));
  }

  // The right rotor latches on the frame the count is 5, not on a later 6.
  Defaults();
  g.floppyCount = 6;
  RunSetPieces();
  EXPECT_EQ(g.heliRightRotorLatched, 0);
  EXPECT_EQ(g.heliRightRotor, 0);
  g.floppyCount = 5;
  RunSetPieces();
  EXPECT_EQ(g.heliRightRotorLatched, 1);
  EXPECT_EQ(g.heliRightRotor, 1);
}

// ---- helicopter rides -------------------------------------------------------------------

TEST_F(SetPieces, TheRightHelicopterCarriesThePlayerFromRoom140ToItsDoorTarget) {
  SoundProbe probe;
  probe.Load(SND_GATE, 4);
  g.currentRoom = 140;
  g.heliRightFlying = 1;
  g.heliRightRotorLatched = 1;
  g.playerX = 120;
  g.playerFacing = FACING_RIGHT;
  g.dayAlpha = g.nightAlpha = g.roomFadeAlpha = 200;
  g.framesInRoom = 50;
  g.arrowAlpha = 0;
  int frame = 0;
  bool gateHeard = false;
  while (g.heliRightFlying == 1 && frame < 1000) {
    gateHeard = StepHearing(SND_GATE);
    ++frame;
    if (frame == 1) {
      EXPECT_EQ(g.playerAlpha, 0);
    }
    if (frame == 167) {
      EXPECT_EQ(g.heliRightY, 120);  // the climb is over: 5 more a frame from here
      EXPECT_EQ(g.heliRightX, 73 + 167 + 5);
      EXPECT_NEAR(g.heliRightTilt, 16.7f, 1e-2);
    }
    if (frame == 276) {
      EXPECT_EQ(g.heliRightTilt, 20.0f);
      EXPECT_EQ(g.currentRoom, 140);
      EXPECT_FALSE(gateHeard);
    }
  }
  EXPECT_EQ(frame, 277);
  EXPECT_TRUE(gateHeard);
  EXPECT_EQ(g.currentRoom, 143);
  EXPECT_EQ(g.roomJustEntered, 1);
  EXPECT_EQ(g.playerX, 869);
  EXPECT_EQ(g.playerFacing, FACING_LEFT);
  EXPECT_EQ(g.playerAlpha, 255);
  EXPECT_EQ(g.dayAlpha, 0);
  EXPECT_EQ(g.nightAlpha, 0);
  EXPECT_EQ(g.roomFadeAlpha, 0);
  EXPECT_EQ(g.framesInRoom, 0);
  EXPECT_EQ(g.arrowAlpha, 255);
  // It stays where it left off.
  const int32_t x = g.heliRightX;
  for (int i = 0; i < 100; ++i) RunSetPieces();
  EXPECT_EQ(g.heliRightX, x);
  EXPECT_EQ(g.playerAlpha, 255);
}

TEST_F(SetPieces, TheLeftHelicopterClimbsOutOfRoom143AndCrossesRoom163) {
  SoundProbe probe;
  probe.Load(SND_GATE, 4);
  g.currentRoom = 143;
  g.machineRunning = 1;
  g.alarmSilenced = 1;
  g.heliLeftBoarded = 1;
  g.heliLeftPhase = 1;
  g.playerX = 420;
  g.playerFacing = FACING_RIGHT;
  g.dayAlpha = g.nightAlpha = g.roomFadeAlpha = 200;
  int frame = 0;
  bool gateHeard = false;
  while (g.heliLeftPhase == 1 && frame < 1000) {
    gateHeard = StepHearing(SND_GATE);
    ++frame;
    EXPECT_EQ(g.playerAlpha, 0);
    if (frame == 185) {
      EXPECT_EQ(g.heliLeftY, 120);
      EXPECT_EQ(g.heliLeftX, 377 - 185 - 5);
      EXPECT_NEAR(g.heliLeftTilt, -18.5f, 1e-2);
    }
    if (frame == 291) {
      EXPECT_EQ(g.heliLeftTilt, -20.0f);
      EXPECT_FALSE(gateHeard);
    }
  }
  EXPECT_EQ(frame, 292);
  EXPECT_TRUE(gateHeard);
  EXPECT_EQ(g.currentRoom, 163);
  EXPECT_EQ(g.roomJustEntered, 1);
  EXPECT_EQ(g.heliLeftPhase, 2);
  EXPECT_EQ(g.heliLeftX, 509);  // the crossing of room 163 starts in the same frame
  EXPECT_EQ(g.heliLeftY, 160);
  EXPECT_EQ(g.heliLeftTilt, 0.0f);
  EXPECT_EQ(g.playerX, 420);  // the gate arrival from room 143 keeps x and facing
  EXPECT_EQ(g.playerFacing, FACING_RIGHT);
  EXPECT_EQ(g.dayAlpha, 0);
  EXPECT_EQ(g.nightAlpha, 0);
  EXPECT_EQ(g.roomFadeAlpha, 0);

  // A full sky for the flight: 3 to 10 clouds in every layer, low over the room.
  struct Layer {
    int count;
    const std::array<int32_t, CLOUD_TABLE>& x;
    const std::array<int32_t, CLOUD_TABLE>& y;
    const std::array<int32_t, CLOUD_TABLE>& speed;
  };
  const Layer layers[] = {{g.cloudCount1, g.cloud1X, g.cloud1Y, g.cloud1Speed},
                          {g.cloudCount2, g.cloud2X, g.cloud2Y, g.cloud2Speed},
                          {g.cloudCount3, g.cloud3X, g.cloud3Y, g.cloud3Speed},
                          {g.cloudCount6, g.cloud6X, g.cloud6Y, g.cloud6Speed},
                          {g.cloudCount7, g.cloud7X, g.cloud7Y, g.cloud7Speed},
                          {g.cloudCount8, g.cloud8X, g.cloud8Y, g.cloud8Speed}};
  for (const Layer& l : layers) {
    EXPECT_GE(l.count, 3);
    EXPECT_LE(l.count, 10);
    for (int i = 1; i <= l.count; ++i) {
      EXPECT_GE(l.x[i], 1500);
      EXPECT_LE(l.x[i], 2000);
      EXPECT_GE(l.y[i], 100);
      EXPECT_LE(l.y[i], 520);
      EXPECT_GE(l.speed[i], 1);
      EXPECT_LE(l.speed[i], 3);
    }
  }

  // One pixel a frame across room 163, stopping once below -300.
  for (int i = 0; i < 809; ++i) RunSetPieces();
  EXPECT_EQ(g.heliLeftX, -300);
  EXPECT_EQ(g.heliLeftPhase, 2);
  RunSetPieces();
  EXPECT_EQ(g.heliLeftX, -301);
  EXPECT_EQ(g.heliLeftPhase, 3);
  for (int i = 0; i < 10; ++i) RunSetPieces();
  EXPECT_EQ(g.heliLeftX, -301);
  EXPECT_EQ(g.currentRoom, 163);
}

TEST_F(SetPieces, TheFinaleJingleWaitsForSoundAndPlaysOnce) {
  SoundProbe probe;
  probe.Load(SND_FINALE, 6);
  struct Case {
    int state, soundOn, wantState;
    bool heard;
  };
  const Case cases[] = {{0, 1, 0, false}, {1, 1, 2, true}, {1, 0, 1, false}, {2, 1, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " sound " << c.soundOn);
    SoundProbe::HaltAll();
    g.finaleSoundState = int8_t(c.state);
    g.soundOn = int8_t(c.soundOn);
    PlayFinaleJingle();
    EXPECT_EQ(g.finaleSoundState, c.wantState);
    EXPECT_EQ(SoundProbe::Level(), c.heard ? 6 : 0);
  }
}

// ---- token game --------------------------------------------------------------------------

TEST_F(SetPieces, TokensSlideAndFallOnlyInRoom106UntilTheGameIsWon) {
  g.currentRoom = 106;
  struct Slide {
    int x, dir, speed, wantX, wantDir;
  };
  const Slide slides[] = {{975, 0, 5, 970, 1}, {974, 0, 5, 979, 0}, {-1, 1, 6, 5, 0},
                          {0, 1, 7, -7, 1},    {500, 0, 7, 507, 0}, {500, 1, 6, 494, 1}};
  for (int i = 1; i <= 6; ++i) {
    g.slidingTokenX[i] = slides[i - 1].x;
    g.slidingTokenDir[i] = int8_t(slides[i - 1].dir);
    g.slidingTokenSpeed[i] = int8_t(slides[i - 1].speed);
  }
  struct Fall {
    int y, speed, wantY, wantAlpha;  // wantY 9999: started again above the top
  };
  // Alpha from the new y: 255 - 0.34 y, low 8 bits, so above the top edge it wraps.
  const Fall falls[] = {{98, 2, 100, 221}, {-1, 1, 0, 255}, {-3, 1, -2, 0},
                        {-300, 1, -299, 101}, {500, 3, 9999, 84}, {500, 2, 502, 84}};
  g.minusTokenCount = 6;
  for (int i = 1; i <= 6; ++i) {
    g.minusTokenX[i] = 300 + i;
    g.minusTokenY[i] = falls[i - 1].y;
    g.minusTokenSpeed[i] = falls[i - 1].speed;
  }
  g.plusTokenCount = 1;
  g.plusTokenX[1] = 400, g.plusTokenY[1] = 98, g.plusTokenSpeed[1] = 2;
  g.minusTokenAngle = 10.0f, g.plusTokenAngle = 20.0f;
  RunSetPieces();
  for (int i = 1; i <= 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(g.slidingTokenX[i], slides[i - 1].wantX);
    EXPECT_EQ(g.slidingTokenDir[i], slides[i - 1].wantDir);
    EXPECT_EQ(g.minusTokenAlpha[i], falls[i - 1].wantAlpha);
    if (falls[i - 1].wantY == 9999) {
      EXPECT_GE(g.minusTokenY[i], -1100);
      EXPECT_LE(g.minusTokenY[i], -100);
      EXPECT_GE(g.minusTokenX[i], 60);
      EXPECT_LE(g.minusTokenX[i], 980);
      EXPECT_GE(g.minusTokenSpeed[i], 1);
      EXPECT_LE(g.minusTokenSpeed[i], 3);
    } else {
      EXPECT_EQ(g.minusTokenY[i], falls[i - 1].wantY);
      EXPECT_EQ(g.minusTokenX[i], 300 + i);
    }
  }
  EXPECT_EQ(g.plusTokenY[1], 100);
  EXPECT_EQ(g.plusTokenAlpha[1], 221);
  EXPECT_NEAR(g.minusTokenAngle, 10.6f, 1e-4);
  EXPECT_NEAR(g.plusTokenAngle, 20.5f, 1e-4);

  // Elsewhere, or once won, nothing moves.
  for (auto [room, won] : {std::pair{105, 0}, std::pair{106, 1}}) {
    g.currentRoom = room;
    g.tokenGameWon = int8_t(won);
    RunSetPieces();
    EXPECT_EQ(g.plusTokenY[1], 100);
    EXPECT_EQ(g.slidingTokenX[5], 507);
    EXPECT_NEAR(g.minusTokenAngle, 10.6f, 1e-4);
  }
}

class Tokens : public SetPieces {
 protected:
  void SetUp() override {
    SetPieces::SetUp();
    LoadBlock(SPR_PLAYER_RUN_LEFT_FIRST, 100, 240, 0x808080, SPRITE_PIXEL_MASK);
    LoadBlock(SPR_MINUS_TOKEN, 37, 37, kRed, SPRITE_PIXEL_MASK);
    LoadBlock(SPR_PLUS_TOKEN, 37, 37, kGreen, SPRITE_PIXEL_MASK);
    LoadBlock(SPR_SLIDING_TOKEN, 20, 20, kBlue);
    TokenDefaults();
  }
  static void TokenDefaults() {
    Defaults();
    g.currentRoom = 106;
    g.minusTokenCount = 2;
    g.plusTokenCount = 3;
    for (int i = 1; i <= 3; ++i) {
      g.plusTokenX[i] = 100 * i, g.plusTokenY[i] = -500, g.plusTokenSpeed[i] = 2;
      g.minusTokenX[i] = 100 * i + 30, g.minusTokenY[i] = -500, g.minusTokenSpeed[i] = 3;
    }
  }
  // Drops a token on the player (whose block covers x 500..599, y 350..589).
  static void OnPlayer(std::array<int32_t, PLUS_TOKEN_TABLE>& y, std::array<int32_t, PLUS_TOKEN_TABLE>& x,
                       int i) {
    x[i] = 520 + 10 * i;
    y[i] = 400;
  }
};

TEST_F(Tokens, PlusTokensCountMinusTokensResetAndTheSixthInARowWins) {
  SoundProbe probe;
  probe.Load(SND_TOKEN_PLUS, 1);
  probe.Load(SND_TOKEN_MINUS, 2);
  probe.Load(SND_TOKEN_GAME_WON, 4);
  struct Case {
    const char* name;
    int caught, plusOn, minusOn, room, won;
    int wantCaught, wantWon, wantScore, wantLevel;
  };
  const Case cases[] = {
      {"a plus token", 2, 1, 0, 106, 0, 3, 0, 1000, 1},
      {"two plus tokens at once", 2, 2, 0, 106, 0, 4, 0, 1000, 1},
      {"the sixth plus token wins", 5, 1, 0, 106, 0, 6, 1, 2500, 1 + 4},
      {"three at once past six", 4, 3, 0, 106, 0, 7, 1, 2500, 1 + 4},
      {"a minus token after five", 5, 0, 1, 106, 0, 0, 0, 1000, 2},
      {"plus and minus together", 3, 1, 1, 106, 0, 0, 0, 1000, 1 + 2},
      {"a minus in the winning frame", 5, 1, 1, 106, 0, 0, 1, 2500, 1 + 2 + 4},
      {"nothing touched", 3, 0, 0, 106, 0, 3, 0, 1000, 0},
      {"another room", 3, 1, 1, 105, 0, 3, 0, 1000, 0},
      {"already won", 6, 1, 1, 106, 1, 6, 1, 1000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TokenDefaults();
    SoundProbe::HaltAll();
    g.currentRoom = c.room;
    g.tokenGameWon = int8_t(c.won);
    g.plusTokensCaught = int8_t(c.caught);
    for (int i = 1; i <= c.plusOn; ++i) OnPlayer(g.plusTokenY, g.plusTokenX, i);
    for (int i = 1; i <= c.minusOn; ++i) OnPlayer(g.minusTokenY, g.minusTokenX, i);
    TouchTokens();
    EXPECT_EQ(g.plusTokensCaught, c.wantCaught);
    EXPECT_EQ(g.tokenGameWon, c.wantWon);
    EXPECT_EQ(g.playerScore, c.wantScore);
    EXPECT_EQ(SoundProbe::Level(), c.wantLevel);
    if (c.room == 106 && c.won == 0 && c.plusOn > 0) {
      // A caught token starts again above the screen, with its x and speed.
      EXPECT_GE(g.plusTokenY[1], -1100);
      EXPECT_LE(g.plusTokenY[1], -100);
      EXPECT_EQ(g.plusTokenX[1], 530);
      EXPECT_EQ(g.plusTokenSpeed[1], 2);
    }
    if (c.room == 106 && c.won == 0 && c.minusOn > 0) {
      EXPECT_LE(g.minusTokenY[1], -100);
      EXPECT_EQ(g.minusTokenX[1], 530);
    }
  }
}

TEST_F(Tokens, TheCaughtTokensSlideBelowUntilTheWinLinesThemUp) {
  g.minusTokenCount = 1;
  g.plusTokenCount = 1;
  g.minusTokenX[1] = 100, g.minusTokenY[1] = 100, g.minusTokenAlpha[1] = 255;
  g.plusTokenX[1] = 300, g.plusTokenY[1] = 100, g.plusTokenAlpha[1] = 255;
  for (int i = 1; i <= 6; ++i) g.slidingTokenX[i] = 100 * i;
  g.plusTokensCaught = 2;
  DrawTokens();
  EXPECT_TRUE(Inked(100, 100));
  EXPECT_TRUE(Inked(300, 100));
  EXPECT_TRUE(Inked(105, 550));  // sliding tokens 1 and 2 at their x, y 546
  EXPECT_TRUE(Inked(205, 550));
  EXPECT_FALSE(Inked(305, 550));  // the third moves but is not shown
  EXPECT_FALSE(Inked(105, 540));

  // Each token sprite is turned, after its draw, to its angle.
  g.minusTokenAngle = 30.0f, g.plusTokenAngle = 40.0f;
  DrawTokens();
  for (const harness::SpriteInfo& s : harness::SpritesInUse()) {
    const double want = s.number == SPR_PLUS_TOKEN ? 40.0 : 30.0;
    if (s.number == SPR_MINUS_TOKEN || s.number == SPR_PLUS_TOKEN || s.number == SPR_SLIDING_TOKEN) {
      EXPECT_EQ(s.angle, want) << s.number;
    }
  }

  // Won: the caught tokens stand in a row from x 245, 70 apart, and nothing falls.
  g.minusTokenAngle = g.plusTokenAngle = 0.0f;
  DrawTokens();  // the angles take effect from the next draw
  Clear();
  SetSpriteAngle(SPR_SLIDING_TOKEN, 0.0, ANGLE_SET);
  g.tokenGameWon = 1;
  g.plusTokensCaught = 4;
  DrawTokens();
  for (int i = 1; i <= 4; ++i) {
    EXPECT_TRUE(Inked(175 + 70 * i, 546)) << i;
    EXPECT_FALSE(Inked(175 + 70 * i - 1, 546)) << i;
  }
  EXPECT_FALSE(Inked(175 + 70 * 5, 546));
  EXPECT_FALSE(Inked(100, 100));
  EXPECT_FALSE(Inked(300, 100));

  // Once the key of room 107 is taken, or in any other room, no token shows.
  for (auto [room, key] : {std::pair{106, 1}, std::pair{105, 0}}) {
    Clear();
    g.currentRoom = room;
    g.key107 = int8_t(key);
    g.tokenGameWon = 0;
    DrawTokens();
    EXPECT_FALSE(Inked(100, 100));
    EXPECT_FALSE(Inked(245, 546));
    EXPECT_FALSE(Inked(105, 550));
  }
}

// ---- skull ring -------------------------------------------------------------------------

TEST_F(SetPieces, SkullsFlipOnEveryFrameOfContactAndTheRingIsSolvedWhenAllAgree) {
  LoadBlock(SPR_PLAYER_RUN_LEFT_FIRST, 100, 240, 0x808080);
  LoadBlock(SPR_SKULL, 61, 61, 0xA0A0A0);
  for (int a = 1; a <= 6; ++a) {
    g.skullX[a] = 135 * a + 109;
    g.skullY[a] = 519;
  }
  struct Case {
    const char* name;
    int room, playerX, frames;
    std::vector<int> states, wantStates;
    int wantSolved;
  };
  // Player block at x..x+99, y 350..589: at x 480 it covers skull 3 (514..574) alone; at
  // x 415 its right edge meets skull 3 and its left edge skull 2 (379..439).
  const Case cases[] = {
      {"one frame on skull 3 solves", 70, 480, 1, {1, 1, 0, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, 1},
      {"two frames leave it", 70, 480, 2, {1, 1, 0, 1, 1, 1}, {1, 1, 0, 1, 1, 1}, 0},
      {"three frames flip it", 70, 480, 3, {0, 0, 0, 0, 1, 0}, {0, 0, 1, 0, 1, 0}, 0},
      {"two skulls at once", 70, 415, 1, {0, 1, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 1},
      {"any other state turns to 1", 70, 480, 1, {1, 1, 5, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, 1},
      {"out of reach", 70, 0, 1, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, 1},
      {"another room", 71, 480, 1, {1, 1, 0, 1, 1, 1}, {1, 1, 0, 1, 1, 1}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.currentRoom = c.room;
    g.playerX = c.playerX;
    g.skullPuzzleSolved = 7;  // outside room 70 the last value stays
    for (int a = 1; a <= 6; ++a) g.skullState[a] = int8_t(c.states[a - 1]);
    for (int f = 0; f < c.frames; ++f) TouchSkulls();
    std::vector<int> states;
    for (int a = 1; a <= 6; ++a) states.push_back(g.skullState[a]);
    EXPECT_EQ(states, c.wantStates);
    EXPECT_EQ(g.skullPuzzleSolved, c.wantSolved);
  }

  // Every skull turns its own way in every room: state 1 forwards, 0 back.
  g.currentRoom = 5;
  for (int a = 1; a <= 6; ++a) g.skullState[a] = int8_t(a % 2), g.skullAngle[a] = 100.0f;
  for (int i = 0; i < 10; ++i) TurnSkulls();
  for (int a = 1; a <= 6; ++a) EXPECT_NEAR(g.skullAngle[a], a % 2 ? 106.0f : 94.0f, 1e-3) << a;
}

// ---- a completed game, played ---------------------------------------------------------

class Ending : public play_test::GameFixture {};

// Boarded in room 143: the flight, the finale in room 163 with its jingle once, the fade,
// and the game-over screen for a completed game.
TEST_F(Ending, ABoardedHelicopterFliesOutAndTheGameEndsCompleted) {
  SoundProbe probe;
  probe.Load(SND_FINALE, 6);
  g.currentRoom = 143;
  g.roomJustEntered = 1;
  g.terminalActivated = g.plasmaInserted = g.machineRunning = 1;
  g.alarmSilenced = 1;
  g.heliLeftBoarded = 1;
  g.heliLeftPhase = 1;
  g.playerX = 400;
  const int32_t timeLeft = g.timeLeft;
  int jingles = 0;
  int64_t arrival = -1, ending = -1;
  harness::CloseWindowAtPass(3000);
  harness::OnPresent([&](int64_t pass) {
    if (SoundProbe::Level() != 0) ++jingles, HaltSound(SND_FINALE);
    if (arrival < 0 && g.currentRoom == 163) arrival = pass;
    if (ending < 0 && g.gameEnding == 1) ending = pass;
  });
  const Screen next = RunPlayLoop();
  harness::OnPresent(nullptr);
  EXPECT_EQ(next, SCREEN_GAME_OVER);
  EXPECT_EQ(g.gameCompleted, 1);
  EXPECT_EQ(g.currentRoom, 163);
  EXPECT_EQ(g.heliLeftPhase, 2);  // still crossing room 163 when the screen changes
  EXPECT_EQ(g.playerAlpha, 0);
  EXPECT_EQ(g.timeLeft, timeLeft);  // the clock stops once boarded
  EXPECT_EQ(jingles, 1);
  EXPECT_EQ(g.finaleSoundState, 2);
  // The flight leaves room 143 in the update of its 292nd pass, so pass 293 draws room 163.
  EXPECT_EQ(arrival, 293);
  // The house, 2 pixels a pass from -10, passes 632 in its 322nd pass in room 163; the
  // sheet then darkens over 255 passes, counting that one.
  EXPECT_EQ(ending, arrival + 321);
  EXPECT_EQ(harness::PassCount(), ending + 254);
}

}  // namespace
