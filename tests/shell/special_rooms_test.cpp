// The mechanisms of the special rooms, frame by frame through DrawRoom, with small solid
// pictures of our own in place of the real ones, on a fresh game.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "core/sounds.h"
#include "core/sprites.h"
#include "core/state.h"
#include "platform/gfx_fixtures.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "rooms/rooms.h"
#include "shell/game_fixture.h"
#include "shell/main.h"
#include "shell/reset.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kCyan = 0xFFFF00;

void LoadSolid(int sprite, int w, int h, uint32_t rgb) {
  fixtures::Load(sprite, w, h, std::vector<uint32_t>(size_t(w) * h, rgb | 0xFF000000u),
                 SPRITE_ALPHA);
}

uint32_t At(int x, int y) { return harness::BackBufferPixel(x, y); }
int Red(uint32_t px) { return int(px & 0xFF); }
int GreenOf(uint32_t px) { return int((px >> 8) & 0xFF); }
int BlueOf(uint32_t px) { return int((px >> 16) & 0xFF); }

double Angle(int sprite) {
  for (const harness::SpriteInfo& s : harness::SpritesInUse())
    if (s.number == sprite) return s.angle;
  ADD_FAILURE() << "sprite " << sprite << " not loaded";
  return -1;
}

int DisplayWidth(int sprite) {
  for (const harness::SpriteInfo& s : harness::SpritesInUse())
    if (s.number == sprite) return s.displayWidth;
  return -1;
}

// A game as the title screen leaves it, with the room pictures left white (not loaded).
class SpecialRooms : public play_test::GameFixture {
 protected:
  void SetUp() override {
    play_test::GameFixture::SetUp();
    g.roomFadeAlpha = 255;
  }
  // One frame drawn in the room, as the play loop draws it over a white back buffer.
  static void Frame(int room, int count = 1) {
    for (int i = 0; i < count; ++i) {
      g.currentRoom = room;
      ClearBackBuffer(int32_t(kWhite));
      DrawRoom();
    }
  }
};

// ---- orb puzzles -------------------------------------------------------------------------

struct OrbRoom {
  int room;
  uint8_t* lit;
  std::array<uint8_t, ORB_TABLE>* order;
  int32_t* spinFrames;
  int8_t* spinDone;
};

std::vector<OrbRoom> OrbRooms() {
  return {{22, &g.orbPuzzleALit, &g.orbPuzzleAOrder, &g.orbPuzzleASpinFrames,
           &g.orbPuzzleASpinDone},
          {59, &g.orbPuzzleBLit, &g.orbPuzzleBOrder, &g.orbPuzzleBSpinFrames,
           &g.orbPuzzleBSpinDone}};
}

struct SlotAt {
  int x, y;
  uint32_t colour;  // of the sprite that serves the slot
};
// Centres of the eight slots; a centre stays covered whatever the orb's turn.
const SlotAt kSlots[9] = {{0, 0, 0},           {413, 231, kRed},  {516, 231, kGreen},
                          {618, 231, kBlue},   {413, 307, kMagenta}, {618, 307, kRed},
                          {413, 386, kGreen},  {516, 386, kBlue}, {618, 386, kMagenta}};
constexpr int kKeyX = 469 + 47, kKeyY = 276 + 31;

class OrbPuzzles : public SpecialRooms {
 protected:
  void SetUp() override {
    SpecialRooms::SetUp();
    LoadSolid(SPR_ORB_KEY, 94, 62, kYellow);
    const uint32_t colours[4] = {kRed, kGreen, kBlue, kMagenta};
    for (int k = 0; k < 4; ++k) LoadSolid(SPR_ORB_FIRST + k, 94, 62, colours[k]);
  }
  // The slots showing an orb in the frame just drawn.
  static std::set<int> ShownSlots() {
    std::set<int> shown;
    for (int s = 1; s <= 8; ++s) {
      const uint32_t px = At(kSlots[s].x, kSlots[s].y);
      if (px == kSlots[s].colour) shown.insert(s);
      else EXPECT_EQ(px, kWhite) << "slot " << s;
    }
    return shown;
  }
};

TEST_F(OrbPuzzles, NewGameShowsKeyAndThreeOrbsSpinningFor125Frames) {
  for (const OrbRoom& r : OrbRooms()) {
    SCOPED_TRACE(r.room);
    ASSERT_EQ(*r.lit, 3);
    Frame(r.room);
    EXPECT_EQ(At(kKeyX, kKeyY), kYellow);
    const std::array<uint8_t, ORB_TABLE>& order = *r.order;
    EXPECT_EQ(ShownSlots(), (std::set<int>{order[1], order[2], order[3]}));
    // Every orb drawn turns all four sprites by 4 degrees: 12 a frame with three lit.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(Angle(SPR_ORB_FIRST + k), 12.0, 1e-3);

    Frame(r.room, 123);
    EXPECT_EQ(*r.spinFrames, 124);
    EXPECT_EQ(*r.spinDone, 0);
    Frame(r.room);
    EXPECT_EQ(*r.spinDone, 1);
    EXPECT_NEAR(Angle(SPR_ORB_FIRST), std::fmod(12.0 * 125, 360.0), 1e-3);

    // Still from then on: upright, the key in place, the frame count left alone.
    Frame(r.room, 3);
    EXPECT_EQ(*r.spinFrames, 125);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Angle(SPR_ORB_FIRST + k), 0.0);
    EXPECT_EQ(At(kKeyX, kKeyY), kYellow);
    EXPECT_EQ(ShownSlots().size(), 3u);
  }
}

// A visit left part way (the right-edge exit clears the count) spins a full 125 frames again.
TEST_F(OrbPuzzles, EveryVisitSpinsItsFull125Frames) {
  Frame(22, 60);
  g.orbPuzzleASpinFrames = 0;
  g.orbPuzzleASpinDone = 0;
  int spinning = 0;
  while (g.orbPuzzleASpinDone == 0 && spinning < 500) {
    Frame(22);
    ++spinning;
  }
  EXPECT_EQ(spinning, 125);
  // The other room's puzzle keeps its own count.
  EXPECT_EQ(g.orbPuzzleBSpinFrames, 0);
}

TEST_F(OrbPuzzles, EightLitOrbsStandStillWithoutTheKey) {
  for (const OrbRoom& r : OrbRooms()) {
    SCOPED_TRACE(r.room);
    *r.lit = 8;
    *r.spinDone = 0;
    *r.spinFrames = 7;
    SetSpriteAngle(SPR_ORB_FIRST, 30.0, ANGLE_SET);  // left over from an earlier spin
    Frame(r.room);
    EXPECT_EQ(At(kKeyX, kKeyY), kWhite);
    EXPECT_EQ(ShownSlots().size(), 8u);
    EXPECT_EQ(*r.spinFrames, 7);
    EXPECT_EQ(*r.spinDone, 0);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Angle(SPR_ORB_FIRST + k), 0.0);
  }
}

// Orbs take their intensity from the room's fade, the key too.
TEST_F(OrbPuzzles, OrbsAndKeyFadeInWithTheRoom) {
  g.roomFadeAlpha = 0;
  Frame(22);
  EXPECT_EQ(At(kKeyX, kKeyY), kWhite);
  EXPECT_TRUE(ShownSlots().empty());
  EXPECT_EQ(g.orbPuzzleASpinFrames, 1);  // spinning goes on while faded out
}

// A broken order entry shows no orb for its step, yet the turn of that step still happens.
TEST_F(OrbPuzzles, OrderEntryOutOfRangeDrawsNothingButStillTurns) {
  const uint8_t kept = g.orbPuzzleAOrder[2];
  for (uint8_t bad : {uint8_t(0), uint8_t(9), uint8_t(200)}) {
    SCOPED_TRACE(int(bad));
    g.orbPuzzleAOrder[2] = bad;
    for (int k = 0; k < 4; ++k) SetSpriteAngle(SPR_ORB_FIRST + k, 0.0, ANGLE_SET);
    g.orbPuzzleASpinDone = 0;
    g.orbPuzzleASpinFrames = 0;
    Frame(22);
    EXPECT_EQ(ShownSlots(), (std::set<int>{g.orbPuzzleAOrder[1], g.orbPuzzleAOrder[3]}));
    EXPECT_NEAR(Angle(SPR_ORB_FIRST), 12.0, 1e-3);
  }
  g.orbPuzzleAOrder[2] = kept;
  // A lit count past the table shows the eight orbs and nothing beyond.
  g.orbPuzzleALit = 200;
  Frame(22);
  EXPECT_EQ(ShownSlots().size(), 8u);
}

// ---- skull ring --------------------------------------------------------------------------

class SkullRing : public SpecialRooms {
 protected:
  void SetUp() override {
    SpecialRooms::SetUp();
    LoadSolid(SPR_SKULL, 60, 50, kBlue);
    ScaleSprite(SPR_SKULL, 61, 61);  // its shown size
    SetSpriteAngle(SPR_SKULL, 0.0, ANGLE_SET);
    for (int a = 1; a <= 6; ++a) g.skullAngle[a] = 0.0f;
  }
  // A skull turned by 45 degrees leaves the corners of its square white.
  static bool Turned(int place) {
    return At(g.skullX[place] + 3, g.skullY[place] + 3) == kWhite;
  }
};

TEST_F(SkullRing, SixSkullsDimOnceTheHiddenKeyIsTaken) {
  const int xs[7] = {0, 244, 379, 514, 649, 784, 919};
  struct Case {
    int8_t key70;
    int red;  // blue skull over white at the intensity: red = 255 - intensity
  };
  for (const Case c : {Case{0, 0}, Case{1, 160}}) {
    SCOPED_TRACE(int(c.key70));
    g.key70 = c.key70;
    Frame(70);
    for (int a = 1; a <= 6; ++a) {
      EXPECT_EQ(g.skullX[a], xs[a]);
      EXPECT_EQ(g.skullY[a], 519);
      const uint32_t px = At(xs[a] + 30, 519 + 30);
      EXPECT_NEAR(Red(px), c.red, 2) << a;
      EXPECT_EQ(BlueOf(px), 255) << a;
    }
    EXPECT_EQ(At(xs[1] - 2, 549), kWhite);
  }
}

// Each skull shows the turn of its left-hand neighbour; the first shows the sixth one's,
// from the frame after.
TEST_F(SkullRing, EachSkullWearsItsLeftNeighboursTurn) {
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    for (int a = 1; a <= 6; ++a) g.skullAngle[a] = a == k ? 45.0f : 0.0f;
    Frame(70);
    const int place = k % 6 + 1;
    for (int a = 2; a <= 6; ++a) EXPECT_EQ(Turned(a), a == place) << "place " << a;
    EXPECT_FALSE(Turned(1));  // still the sixth turn of the frame before, 0
    EXPECT_FLOAT_EQ(float(Angle(SPR_SKULL)), g.skullAngle[6]);
    Frame(70);
    for (int a = 1; a <= 6; ++a) EXPECT_EQ(Turned(a), a == place) << "place " << a;
    // Back to upright for the next case.
    for (int a = 1; a <= 6; ++a) g.skullAngle[a] = 0.0f;
    Frame(70);
  }
}

// ---- machine room ------------------------------------------------------------------------

class MachineRoom : public SpecialRooms {
 protected:
  void SetUp() override {
    SpecialRooms::SetUp();
    LoadSolid(SPR_FAN_A, 75, 58, kGreen);
    CloneSprite(SPR_FAN_A, SPR_FAN_B);
    for (int k = 1; k <= 6; ++k)
      LoadSolid(SPR_ROBOT_ARMS_FIRST - 1 + k, 410, 230, ArmColour(k));
    LoadSolid(SPR_PLASMA_MARK, 49, 49, kMagenta);
    LoadSolid(SPR_ARROW_UP, 21, 46, kRed);
    g.fanAngleA = 0;
    g.fanAngleB = 0;
  }
  static uint32_t ArmColour(int frame) { return uint32_t(40 * frame) | 0x00FF00u; }
  static uint32_t ArmsPixel() { return At(265 + 20, 250 + 20); }
};

TEST_F(MachineRoom, FansArmsArrowsAndMarkFollowTerminalPlasmaAndMachine) {
  struct Case {
    const char* name;
    int8_t terminal, plasma, running;
    int fanA;                 // fanAngleA after 300 frames from 0
    double angleA, angleB;    // the fan sprites' angles then
    int armFrame;
  };
  const Case cases[] = {
      // Fan B turns by its whole counter each frame: 0 + 1 + ... + 299 = 44850.
      {"terminal off", 0, 0, 0, 900, 897 % 360, 44850 % 360, 1},
      {"terminal on, no plasma", 1, 0, 0, 300, 299, 299, 1},
      {"machine running", 1, 1, 1, 300, 299, 299, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.fanAngleA = 0;
    g.fanAngleB = 0;
    SetSpriteAngle(SPR_FAN_B, 0.0, ANGLE_SET);
    g.robotArmFrame = 1;
    g.robotArmTimer = 0;
    g.robotArmDone = 0;
    g.terminalActivated = c.terminal;
    g.plasmaInserted = c.plasma;
    g.machineRunning = c.running;
    g.arrowAlpha = 255;
    g.arrowBob = 0.0f;
    std::vector<int> armFrames;
    for (int i = 0; i < 300; ++i) {
      Frame(162);
      armFrames.push_back(g.robotArmFrame);
    }
    EXPECT_EQ(g.fanAngleA, c.fanA);
    EXPECT_EQ(g.fanAngleB, 300);
    EXPECT_NEAR(Angle(SPR_FAN_A), c.angleA, 1e-3);
    EXPECT_NEAR(Angle(SPR_FAN_B), c.angleB, 1e-3);
    EXPECT_EQ(g.robotArmFrame, c.armFrame);
    EXPECT_EQ(g.robotArmDone, c.running);
    if (c.running == 1) {
      // One step every 50 frames, frame 6 after 250, then no more.
      for (int i = 0; i < 300; ++i) EXPECT_EQ(armFrames[i], std::min(6, 1 + (i + 1) / 50)) << i;
    }
    EXPECT_EQ(ArmsPixel(), ArmColour(c.armFrame));
    EXPECT_EQ(At(99 + 37, 432 + 29), kGreen);   // fan A
    EXPECT_EQ(At(727 + 37, 408 + 29), kGreen);  // fan B
    for (int x : {156, 197}) EXPECT_EQ(At(x + 10, 281 + 23), c.running ? kRed : kWhite) << x;
    EXPECT_EQ(At(446 + 24, 362 + 24), c.plasma ? kMagenta : ArmColour(c.armFrame));
  }
}

TEST_F(MachineRoom, ArrowsBobAndFadeFromTheirOwnHeight) {
  g.machineRunning = 1;
  g.arrowBob = 10.4f;  // 281 - 10.4 = 270.6: drawn at 271
  g.arrowAlpha = 255;
  Frame(162);
  EXPECT_EQ(At(160, 271), kRed);
  EXPECT_EQ(At(160, 270), kWhite);
  EXPECT_EQ(At(160, 271 + 45), kRed);
  EXPECT_EQ(At(160, 271 + 46), kWhite);
  g.arrowAlpha = 0;
  Frame(162);
  EXPECT_EQ(At(160, 280), kWhite);
}

// ---- finale ------------------------------------------------------------------------------

class Finale : public SpecialRooms {
 protected:
  void SetUp() override {
    SpecialRooms::SetUp();
    LoadSolid(SPR_HOUSE_SILHOUETTE, 48, 23, kBlue);  // stored size; the tint hides its colour
    LoadSolid(SPR_HELI_LEFT_FIRST, 40, 20, kGreen);
    for (int k = 1; k <= 3; ++k) LoadSolid(SPR_HELI_LEFT_FIRST + k, 40, 20, kCyan);
  }
};

TEST_F(Finale, TheHouseCrossesFlashesAndEndsTheGame) {
  ASSERT_EQ(g.houseX, -10);
  ASSERT_EQ(g.houseY, 390);
  std::set<uint32_t> colours;
  for (int k = 1; k <= 330; ++k) {
    SCOPED_TRACE(k);
    const int drawnAt = 2 * k - 12;
    Frame(163);
    EXPECT_EQ(g.houseX, drawnAt + 2);
    // The first frame shows the stored size, every later one the stretched silhouette.
    EXPECT_EQ(DisplayWidth(SPR_HOUSE_SILHOUETTE), 701);
    const uint32_t inside = At(drawnAt + 20, 400);
    const uint32_t beyondStored = At(drawnAt + 200, 400);
    if (k == 1) EXPECT_EQ(beyondStored, kWhite);
    else EXPECT_EQ(beyondStored, inside);
    if (k <= 132) {
      // Black at 250 over white.
      EXPECT_LE(Red(inside), 6);
      EXPECT_LE(GreenOf(inside), 6);
      EXPECT_LE(BlueOf(inside), 6);
    } else {
      EXPECT_LE(BlueOf(inside), 16);  // blue no more than 10 at 250, plus the white below
      colours.insert(inside);
    }
    EXPECT_LE(g.houseTintB, 10);
    EXPECT_EQ(g.houseFlashing, k >= 131 ? 1 : 0);
    EXPECT_EQ(g.finaleSoundState, k >= 131 ? 1 : 0);
    EXPECT_EQ(g.gameEnding, k >= 322 ? 1 : 0);
    EXPECT_EQ(g.gameCompleted, k >= 322 ? 1 : 0);
  }
  EXPECT_GT(colours.size(), 150u);  // a new colour nearly every frame
}

TEST_F(Finale, AStartedJingleIsNeverAskedForAgain) {
  g.houseX = 300;
  g.houseFlashing = 1;
  g.finaleSoundState = 2;
  Frame(163, 5);
  EXPECT_EQ(g.finaleSoundState, 2);
}

// The helicopter of room 143 hangs 50 pixels higher over the town.
TEST_F(Finale, HelicopterFliesFiftyPixelsHigher) {
  struct Case {
    int8_t rotor;
    uint32_t colour;
  };
  for (const Case c : {Case{0, kGreen}, Case{2, kCyan}, Case{7, kGreen}}) {
    SCOPED_TRACE(int(c.rotor));
    g.heliLeftRotor = c.rotor;
    g.heliLeftTilt = 20.0f;
    Frame(163);
    EXPECT_EQ(At(377 + 20, 305 - 50 + 10), c.colour);
    EXPECT_EQ(At(377 + 20, 305 + 10), kWhite);
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(Angle(SPR_HELI_LEFT_FIRST + k), 20.0, 1e-4);
    EXPECT_EQ(Angle(SPR_HELI_LEFT_FIRST), 0.0);
    SetSpriteAngle(SPR_HELI_LEFT_FIRST + 2, 0.0, ANGLE_SET);
  }
}

// The finale keeps going in a paused game and can end it there.
TEST_F(Finale, EndsTheGameDuringAPause) {
  g.currentRoom = 163;
  harness::HoldKey(KEY_P, 1, 2);
  harness::CloseWindowAtPass(340);
  int64_t endedAt = 0;
  harness::OnPresent([&](int64_t pass) {
    if (endedAt == 0 && g.gameCompleted == 1) endedAt = pass;
  });
  EXPECT_EQ(RunPlayLoop(), SCREEN_EXIT);
  harness::OnPresent(nullptr);
  EXPECT_EQ(g.paused, 1);
  EXPECT_EQ(endedAt, 322);
  EXPECT_EQ(g.gameEnding, 1);
  EXPECT_EQ(g.houseX, -10 + 2 * 340);
  g.paused = 0;
}

// ---- last room ---------------------------------------------------------------------------

class LastRoom : public SpecialRooms {
 protected:
  void SetUp() override {
    SpecialRooms::SetUp();
    LoadSolid(SPR_FAN_A, 75, 58, kGreen);
    CloneSprite(SPR_FAN_A, SPR_FAN_B);
    g.fanAngleA = 0;
    g.fanAngleB = 0;
    g.fanTimerA = 0;
    g.fanTimerB = 0;
  }
};

TEST_F(LastRoom, AGuardDownSoundIsCutShortThereOnly) {
  play_test::SoundProbe probe;
  probe.Load(SND_GUARD_DOWN, 1000);
  struct Case {
    int room;
    int level;
  };
  for (const Case c : {Case{163, 1000}, Case{164, 0}, Case{162, 1000}}) {
    SCOPED_TRACE(c.room);
    StartSound(SND_GUARD_DOWN);
    Frame(c.room);
    EXPECT_EQ(play_test::SoundProbe::Level(), c.level);
    HaltSound(SND_GUARD_DOWN);
  }
}

TEST_F(LastRoom, FansTurnAtThreeAndFourThenTakeNewSpeeds) {
  ASSERT_EQ(g.fanSpeedA, 3);
  ASSERT_EQ(g.fanSpeedB, 4);
  Frame(164);
  EXPECT_EQ(At(18 + 37, 130 + 29), kGreen);
  EXPECT_EQ(At(936 + 37, 130 + 29), kGreen);
  EXPECT_EQ(Angle(SPR_FAN_A), 0.0);  // the angle before the step
  Frame(164);
  EXPECT_NEAR(Angle(SPR_FAN_A), 3.0, 1e-4);
  EXPECT_NEAR(Angle(SPR_FAN_B), 4.0, 1e-4);
  Frame(164, 318);  // 320 in all
  EXPECT_EQ(g.fanAngleA, 960);
  EXPECT_EQ(g.fanTimerA, 320);
  EXPECT_EQ(g.fanSpeedA, 3);
  Frame(164);
  EXPECT_EQ(g.fanTimerA, 0);
  EXPECT_GE(g.fanSpeedA, 2);
  EXPECT_LE(g.fanSpeedA, 7);
  EXPECT_EQ(g.fanAngleA, 960 + g.fanSpeedA);
  Frame(164, 105);  // 426 in all
  EXPECT_EQ(g.fanTimerB, 426);
  EXPECT_EQ(g.fanSpeedB, 4);
  EXPECT_EQ(g.fanAngleB, 4 * 426);
  Frame(164);
  EXPECT_EQ(g.fanTimerB, 0);
  EXPECT_GE(g.fanSpeedB, 2);
  EXPECT_LE(g.fanSpeedB, 7);
}

// The fan timers count frames in the room over every visit and every game of the run.
TEST_F(LastRoom, FanTimersCarryOverVisitsAndGames) {
  Frame(164, 200);
  Frame(2, 50);
  Frame(162, 50);  // the machine room turns the same counters but not the timers
  EXPECT_EQ(g.fanTimerA, 200);
  ResetGame();
  EXPECT_EQ(g.fanSpeedA, 3);
  EXPECT_EQ(g.fanTimerA, 200);
  Frame(164, 120);
  EXPECT_EQ(g.fanTimerA, 320);
  Frame(164);
  EXPECT_EQ(g.fanTimerA, 0);
  EXPECT_EQ(g.fanTimerB, 321);
}

}  // namespace
