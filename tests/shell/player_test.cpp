// The player's action state machine, driven step by step with held keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/sounds.h"
#include "play/play_fixture.h"
#include "shell/reset.h"
#include "play/player.h"

namespace {

using play_test::Keys;

std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int f = from;; f += from <= to ? 1 : -1) {
    v.push_back(f);
    if (f == to) break;
  }
  return v;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

class Player : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::Configure({});
    ResetGlobalState();
    ResetGame();
    Stand(FACING_LEFT);
    g.playerX = 500;
    g.shurikenCount = 5;
    g.playerScore = 100;
    g.timeLeft = 500;
  }
  void TearDown() override {
    play_test::SoundProbe::HaltAll();
    harness::Reset();
  }

  static void Stand(int facing) {
    g.playerFacing = int8_t(facing);
    g.playerFrame = facing == FACING_LEFT ? 1 : 32;
    g.playerAction = ST_IDLE;
    g.actionPhase = 0;
    g.playerAnimCounter = 1;
  }
  // The player's part of one unpaused pass.
  static void Pass(const std::vector<int>& keys) {
    Keys(keys);
    UpdateDeath();
    UpdatePlayerActions();
    UpdateJump();
  }
};

struct ActionCase {
  std::string name;
  int key;
  int facing;
  std::vector<int> frames;  // every frame shown after the start, repeats folded
  int endPass;              // the pass that ends it in a running state, the start being pass 0
  int dx;
  int lowestY, highestY;    // extremes of playerY during the action
  int releasePass;          // the throw's shuriken, -1 for none
};

TEST_F(Player, EachActionRunsItsFrameChainWithItsShifts) {
  const std::vector<ActionCase> cases = {
      {"search left", KEY_DOWN, FACING_LEFT, Join({Range(64, 72), Range(71, 63), {1}}), 54, -29, 350, 350, -1},
      {"search right", KEY_DOWN, FACING_RIGHT, Join({Range(74, 82), Range(81, 73), {32}}), 54, -15, 350, 350, -1},
      {"punch left", KEY_SPACE, FACING_LEFT, Join({Range(84, 92), Range(91, 83), {1}}), 38, 5, 350, 350, -1},
      {"punch right", KEY_SPACE, FACING_RIGHT, Join({Range(94, 102), Range(101, 93), {32}}), 38, -10, 350, 350, -1},
      {"low punch left", KEY_X, FACING_LEFT,
       Join({Range(64, 72), Range(103, 112), Range(111, 103), Range(72, 64), {1}}), 55, -13, 350, 420, -1},
      {"low punch right", KEY_X, FACING_RIGHT,
       Join({Range(74, 82), Range(113, 122), Range(121, 113), Range(82, 74), {32}}), 55, 13, 350, 420, -1},
      {"kick left", KEY_UP, FACING_LEFT, Join({Range(124, 132), Range(131, 123), {1}}), 38, 13, 350, 350, -1},
      {"kick right", KEY_UP, FACING_RIGHT, Join({Range(134, 142), Range(141, 133), {32}}), 38, 8, 350, 350, -1},
      {"throw left", KEY_LEFT_CTRL, FACING_LEFT, Join({Range(144, 152), Range(151, 143), {1}}), 38, -13, 335, 350, 9},
      {"throw right", KEY_RIGHT_CTRL, FACING_RIGHT, Join({Range(154, 162), Range(161, 153), {32}}), 38, 0, 335, 350, 9},
      // The left jump lands on its first frame; the right one stands at once.
      {"jump left", KEY_C, FACING_LEFT, Join({Range(164, 172), Range(171, 163)}), 58, -240, 290, 350, -1},
      {"jump right", KEY_C, FACING_RIGHT, Join({Range(174, 182), Range(181, 173), {32}}), 58, 219, 290, 350, -1},
  };
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Stand(c.facing);
    g.shurikenFlying = 0;
    std::vector<int> frames = {g.playerFrame};
    int endPass = -1, releasePass = -1, lowest = g.playerY, highest = g.playerY;
    for (int pass = 0; pass < 100 && endPass < 0; ++pass) {
      if (pass == 0) Pass({c.key});
      else Pass({});
      if (frames.empty() || frames.back() != g.playerFrame) frames.push_back(g.playerFrame);
      lowest = std::min(lowest, g.playerY);
      highest = std::max(highest, g.playerY);
      if (releasePass < 0 && g.shurikenFlying == 1) {
        releasePass = pass;
        EXPECT_EQ(g.shurikenX, g.playerX + (c.facing == FACING_LEFT ? 30 : 46));
        EXPECT_EQ(g.shurikenY, g.playerY + 40);
      }
      if (g.playerAction == ST_RUN_LEFT || g.playerAction == ST_RUN_RIGHT) endPass = pass;
    }
    EXPECT_EQ(frames, Join({{c.facing == FACING_LEFT ? 1 : 32}, c.frames}));
    EXPECT_EQ(endPass, c.endPass);
    EXPECT_EQ(g.playerAction, c.facing == FACING_LEFT ? ST_RUN_LEFT : ST_RUN_RIGHT);
    EXPECT_EQ(g.actionPhase, 0);
    EXPECT_EQ(g.playerX - 500, c.dx);
    EXPECT_EQ(g.playerY, 350);  // back at its height after every action
    EXPECT_EQ(lowest, c.lowestY);
    EXPECT_EQ(highest, c.highestY);
    EXPECT_EQ(releasePass, c.releasePass);
    // The next pass without keys stands the player up.
    Pass({});
    EXPECT_EQ(g.playerAction, ST_IDLE);
    EXPECT_EQ(g.playerFrame, c.facing == FACING_LEFT ? 1 : 32);
  }
}

TEST_F(Player, ActionKeysWinInOrderAndRepeatWhileHeld) {
  // Down beats every other action key; C jumps only when nothing else starts.
  Pass({KEY_C, KEY_LEFT_CTRL, KEY_UP, KEY_X, KEY_SPACE, KEY_DOWN});
  EXPECT_EQ(g.playerAction, ST_SEARCH_LEFT);
  Stand(FACING_RIGHT);
  Pass({KEY_C, KEY_UP, KEY_X});
  EXPECT_EQ(g.playerAction, ST_LOW_PUNCH_RIGHT);
  Stand(FACING_LEFT);
  Pass({KEY_C, KEY_RIGHT_CTRL});
  EXPECT_EQ(g.playerAction, ST_THROW_LEFT);

  // Held, the punch ends in a running state and starts again in the very next pass.
  Stand(FACING_LEFT);
  int starts = 0;
  uint8_t before = g.playerAction;
  for (int pass = 0; pass < 80; ++pass) {
    Pass({KEY_SPACE});
    if (before != ST_PUNCH_LEFT && g.playerAction == ST_PUNCH_LEFT) ++starts;
    before = g.playerAction;
  }
  EXPECT_EQ(starts, 3);  // at passes 0, 39 and 78
}

TEST_F(Player, RunningStepsEverySecondPassFromTheRightFrame) {
  struct RunCase {
    int facing, key;
    bool shift;
    int firstFrame, dx;
  };
  const RunCase cases[] = {
      {FACING_LEFT, KEY_LEFT, false, 2, -9},   {FACING_RIGHT, KEY_LEFT, false, 3, -9},
      {FACING_LEFT, KEY_RIGHT, false, 34, 9},  {FACING_RIGHT, KEY_RIGHT, false, 33, 9},
      {FACING_LEFT, KEY_LEFT, true, 2, -19},   {FACING_RIGHT, KEY_RIGHT, true, 33, 19},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.facing << " " << c.key << " " << c.shift);
    SetUp();
    Stand(c.facing);
    const std::vector<int> keys = c.shift ? std::vector<int>{c.key, KEY_LEFT_SHIFT}
                                          : std::vector<int>{c.key};
    Pass(keys);
    EXPECT_EQ(g.playerX, 500);  // no step in the first pass
    Pass(keys);
    EXPECT_EQ(g.playerFrame, c.firstFrame);
    EXPECT_EQ(g.playerX, 500 + c.dx);
    EXPECT_EQ(g.turboOn, c.shift ? 1 : 0);
    EXPECT_EQ(g.timeTickFrames, c.shift ? 80 : 300);
    EXPECT_EQ(g.playerFacing, c.key == KEY_LEFT ? FACING_LEFT : FACING_RIGHT);
  }
  // Shift released while running: back to 9 pixels and 300 at the next step, not before.
  Pass({KEY_RIGHT});
  EXPECT_EQ(g.timeTickFrames, 80);
  Pass({KEY_RIGHT});
  EXPECT_EQ(g.playerX, 500 + 19 + 9);
  EXPECT_EQ(g.timeTickFrames, 300);
  // Stopping resets the turbo at once.
  Pass({KEY_RIGHT, KEY_LEFT_SHIFT});
  Pass({KEY_RIGHT, KEY_LEFT_SHIFT});
  EXPECT_EQ(g.timeTickFrames, 80);
  Pass({});
  EXPECT_EQ(g.timeTickFrames, 300);
  EXPECT_EQ(g.turboOn, 0);
  EXPECT_EQ(g.playerAction, ST_IDLE);
}

TEST_F(Player, HeldKeysThatBlockEachOther) {
  // Both arrows: neither running nor standing; frame and state kept.
  g.playerAction = ST_RUN_LEFT;
  g.playerFrame = 7;
  Pass({KEY_LEFT, KEY_RIGHT});
  Pass({KEY_LEFT, KEY_RIGHT});
  EXPECT_EQ(g.playerAction, ST_RUN_LEFT);
  EXPECT_EQ(g.playerFrame, 7);
  EXPECT_EQ(g.playerX, 500);

  // Running with an action key: stops on its frame; the action waits for the arrow's release.
  for (int i = 0; i < 3; ++i) Pass({KEY_LEFT, KEY_SPACE});
  EXPECT_EQ(g.playerAction, ST_RUN_LEFT);
  EXPECT_EQ(g.playerFrame, 7);
  Pass({KEY_SPACE});
  EXPECT_EQ(g.playerAction, ST_PUNCH_LEFT);

  // Standing with an arrow and an action key: the action starts and the arrow waits.
  Stand(FACING_RIGHT);
  Pass({KEY_LEFT, KEY_UP});
  EXPECT_EQ(g.playerAction, ST_KICK_RIGHT);
  for (int i = 0; i < 10; ++i) Pass({KEY_LEFT});
  EXPECT_EQ(g.playerAction, ST_KICK_RIGHT);
  EXPECT_EQ(g.playerFacing, FACING_RIGHT);
}

TEST_F(Player, ThrowCostsAShurikenEvenWhenNoneIsLaunched) {
  g.shurikenFlying = 1;
  g.shurikenX = 77;
  Pass({KEY_LEFT_CTRL});
  EXPECT_EQ(g.playerAction, ST_THROW_LEFT);
  EXPECT_EQ(g.shurikenCount, 4);
  EXPECT_EQ(g.playerScore, 98);
  EXPECT_EQ(g.shurikenDir, FACING_LEFT);
  for (int i = 0; i < 20; ++i) Pass({});
  EXPECT_EQ(g.shurikenX, 77);  // nothing launched over the one still flying

  Stand(FACING_LEFT);
  g.shurikenCount = 0;
  Pass({KEY_RIGHT_CTRL});
  EXPECT_EQ(g.playerAction, ST_IDLE);
  EXPECT_EQ(g.playerScore, 98);
}

TEST_F(Player, RidingBlocksEverythingButTheSearch) {
  for (int ride = 0; ride < 2; ++ride) {
    SetUp();
    (ride == 0 ? g.heliRightFlying : g.heliLeftBoarded) = 1;
    for (int key : {KEY_LEFT, KEY_RIGHT, KEY_SPACE, KEY_X, KEY_UP, KEY_LEFT_CTRL, KEY_C}) {
      Pass({key});
      Pass({key});
      EXPECT_EQ(g.playerAction, ST_IDLE) << key;
      EXPECT_EQ(g.playerX, 500) << key;
    }
    Pass({KEY_DOWN});
    EXPECT_EQ(g.playerAction, ST_SEARCH_LEFT);
  }
}

// A game that ended mid-action leaves its phase behind; the next game's first action must
// still run its whole chain, also from a facing its standing frame does not show yet.
TEST_F(Player, ActionsStartAfreshWhateverWasLeftBehind) {
  g.actionPhase = 4;  // a punch's way back
  Pass({KEY_LEFT, KEY_SPACE});
  EXPECT_EQ(g.playerAction, ST_PUNCH_LEFT);
  for (int i = 0; i < 40; ++i) Pass({});
  EXPECT_EQ(g.playerAction, ST_IDLE);

  Stand(FACING_LEFT);
  g.playerFacing = FACING_RIGHT;  // turned by a door, still on the left standing frame
  Pass({KEY_RIGHT, KEY_DOWN});
  EXPECT_EQ(g.playerAction, ST_SEARCH_RIGHT);
  Pass({});
  EXPECT_EQ(g.playerFrame, 74);
  for (int i = 0; i < 60; ++i) Pass({});
  EXPECT_EQ(g.playerAction, ST_IDLE);
  EXPECT_EQ(g.playerFrame, 32);
}

TEST_F(Player, CollapsesWhenEnergyOrTimeRunsOut) {
  struct DeathCase {
    int energy, time, facing;
    std::vector<std::pair<int, int>> frameAtPass;  // passes after the death pass
  };
  const DeathCase cases[] = {
      {0, 500, FACING_LEFT, {{0, 1}, {4, 1}, {5, 184}, {11, 185}, {29, 188}, {31, 189}, {36, 191}, {37, 192}, {90, 192}}},
      {300, 0, FACING_RIGHT, {{4, 32}, {5, 194}, {29, 198}, {35, 199}, {37, 200}, {41, 202}, {90, 202}}},
      {-5, -1, FACING_LEFT, {{5, 184}, {37, 192}}},
  };
  for (const DeathCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.energy << " " << c.time);
    SetUp();
    Stand(c.facing);
    g.playerEnergy = c.energy;
    g.timeLeft = c.time;
    g.heartAlive = 1;
    std::vector<int> frames;
    for (int pass = 0; pass <= 90; ++pass) {
      Pass({KEY_LEFT, KEY_SPACE});  // no key acts on a dying player
      frames.push_back(g.playerFrame);
    }
    EXPECT_EQ(g.gameEnding, 1);
    EXPECT_EQ(g.heartAlive, 0);
    EXPECT_EQ(g.playerAction, c.facing == FACING_LEFT ? ST_DIE_LEFT : ST_DIE_RIGHT);
    EXPECT_EQ(g.playerX, 500);
    for (auto [pass, frame] : c.frameAtPass) EXPECT_EQ(frames[size_t(pass)], frame) << pass;
  }
}

TEST_F(Player, DyingMidJumpStaysAtTheHeightReached) {
  Pass({KEY_C});
  for (int i = 0; i < 12; ++i) Pass({});
  const int y = g.playerY;
  EXPECT_LT(y, 350);
  g.playerEnergy = 0;
  for (int i = 0; i < 60; ++i) Pass({});
  EXPECT_EQ(g.playerY, y);
  EXPECT_EQ(g.playerFrame, 192);

  // Struck in a search's hold with the counter past 6, the counter never meets the delay:
  // the crouch stays on screen.
  SetUp();
  Pass({KEY_DOWN});
  for (int i = 0; i < 25; ++i) Pass({});
  ASSERT_EQ(g.playerFrame, 72);
  ASSERT_GT(g.playerAnimCounter, 6);
  g.timeLeft = 0;
  for (int i = 0; i < 200; ++i) Pass({});
  EXPECT_EQ(g.playerAction, ST_DIE_LEFT);
  EXPECT_EQ(g.playerFrame, 72);
}

TEST_F(Player, DeathSoundsOnceAndFootstepsFollowTheArea) {
  play_test::SoundProbe probe;
  probe.Load(SND_PLAYER_DIES, 1);
  const int steps[] = {SND_STEP_GRASS, SND_STEP_INDOOR, SND_STEP_CELLAR, SND_STEP_CAVE,
                       SND_STEP_VAULT, SND_STEP_BAMBOO, SND_STEP_YARD};
  for (int i = 0; i < 7; ++i) probe.Load(steps[i], 2 << i);
  const int cellar = 2 << 2;
  g.soundOn = 1;

  // Energy and time out together: one death, one sound.
  g.playerEnergy = 0;
  g.timeLeft = 0;
  Pass({});
  EXPECT_EQ(play_test::SoundProbe::Level(), 1);
  HaltSound(SND_PLAYER_DIES);
  Pass({});
  EXPECT_EQ(play_test::SoundProbe::Level(), 0);

  struct StepCase {
    int area;
    bool withYard;
    int level;  // the sound heard; a cellar sound playing before is cut elsewhere
  };
  const StepCase cases[] = {
      {AREA_GARDEN, true, 2},      {AREA_GRASSLAND, false, 2}, {AREA_INDOOR, true, 4},
      {AREA_CELLAR, false, cellar}, {AREA_CAVE, true, 16},     {AREA_VAULT, true, 32},
      {AREA_BAMBOO, false, 64},    {AREA_YARD, true, 128},     {AREA_YARD, false, 0},
      {AREA_SKY, true, 0},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.area << " " << c.withYard);
    play_test::SoundProbe::HaltAll();
    StartSound(SND_STEP_CELLAR);
    g.roomArea = int8_t(c.area);
    PlayFootstepSound(c.withYard);
    EXPECT_EQ(play_test::SoundProbe::Level(), c.level);
  }
  play_test::SoundProbe::HaltAll();
  g.soundOn = 0;
  g.roomArea = AREA_INDOOR;
  PlayFootstepSound(true);
  EXPECT_EQ(play_test::SoundProbe::Level(), 0);

  // The first footstep of a run comes with its 30th running pass.
  g.gameEnding = 0;
  g.playerEnergy = 300;
  g.timeLeft = 500;
  Stand(FACING_LEFT);
  g.footstepTick = 0;
  g.soundOn = 1;
  g.roomArea = AREA_INDOOR;
  for (int pass = 1; pass <= 30; ++pass) {
    Pass({KEY_LEFT});
    EXPECT_EQ(play_test::SoundProbe::Level(), pass == 30 ? 4 : 0) << pass;
  }
}

TEST_F(Player, DrawsTheFrameOrTheCollapseSprite) {
  StartPlatform(PLATFORM_BASE);
  StartPlatform(PLATFORM_MEDIA);
  OpenGameWindow(0, 0, 0, 1024, 768, u" Quorvel 1.0", WINDOW_STANDARD_CENTRED);
  OpenScreenInWindow(GetNativeWindowHandle(0), 0, 0, 1024, 768, 1, 0, 0);
  for (int sprite : {7, 190, 250}) {
    CreateBlankSprite(sprite, 4, 4);
    BeginSpritePainting(sprite);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) PaintPixel(x, y);
    EndSpritePainting();
  }
  struct DrawCase {
    int frame;
    bool drawn;
  };
  // Frame 190 is a collapse frame: sprite 250 is drawn, never sprite 190.
  for (DrawCase c : {DrawCase{7, true}, DrawCase{190, true}, DrawCase{250, false}, DrawCase{0, false}}) {
    ClearBackBuffer(0);
    g.playerFrame = c.frame;
    g.playerX = 100;
    g.playerY = 200;
    DrawPlayer();
    EXPECT_EQ(harness::BackBufferPixel(101, 201) != 0, c.drawn) << c.frame;
  }
  StopPlatform();
}

}  // namespace
