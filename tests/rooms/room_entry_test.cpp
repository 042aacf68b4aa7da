/*
 * Checks what entering a room writes into the global state g: neighbours and walls, area, guard
 * pose and creature positions. Tests first plant values in g, then either enter a room through the
 * fixture or call a spawner directly, and read g back. Where a result varies from call to call,
 * the call is repeated and its range checked, or a flag gathers which outcomes were seen. The
 * spacing rule works on plain arrays, so its test needs no fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/state.h"
#include "platform/harness.h"
#include "rooms/rooms.h"

namespace {

class RoomEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::Options options;
    options.seed = 5;
    harness::Configure(options);
    ResetGlobalState();
  }
  void TearDown() override { harness::Reset(); }

  // The room number must be in g before the call, as EnterRoom takes no argument. The flag is
  // raised again for every entry because EnterRoom clears it.
  static void Enter(int room) {
    g.currentRoom = room;
    g.roomJustEntered = 1;
    EnterRoom();
  }
};

TEST_F(RoomEntry, GraphIsTakenFromTheRoom) {
  struct Case {
    int room;
    int left, right;  // 0 where the edge is closed
    int area;
  };
  const Case cases[] = {
      {2, 3, 1, AREA_GARDEN},    {8, 7, 4, AREA_INDOOR},   {4, 5, 3, AREA_GARDEN},
      {5, 0, 4, AREA_GARDEN},    {1, 2, 0, AREA_GARDEN},   {68, 0, 0, AREA_CELLAR},
      {75, 0, 0, AREA_VAULT},    {163, 160, 158, AREA_SKY}, {129, 111, 128, AREA_INDOOR},
      {99, 78, 100, AREA_CAVE},  {90, 96, 89, AREA_BAMBOO}, {140, 0, 139, AREA_GRASSLAND},
      {147, 153, 146, AREA_YARD}, {11, 12, 10, AREA_INDOOR}, {164, 0, 161, AREA_INDOOR},
  };
  for (const Case& c : cases) {
    Enter(c.room);
    SCOPED_TRACE(c.room);
    // Room 5 is {0, 4}: its left wall must be 1 and leftRoom goes unchecked, while its right wall
    // must be 0 and rightRoom 4.
    EXPECT_EQ(g.wallLeft, c.left == 0 ? 1 : 0);
    EXPECT_EQ(g.wallRight, c.right == 0 ? 1 : 0);
    if (c.left != 0) {
      EXPECT_EQ(g.leftRoom, c.left);
    }
    if (c.right != 0) {
      EXPECT_EQ(g.rightRoom, c.right);
    }
    EXPECT_EQ(g.roomArea, c.area);
    EXPECT_EQ(g.roomJustEntered, 0);
    EXPECT_GE(g.batCount, 1);
    EXPECT_LE(g.batCount, 12);
    EXPECT_GE(g.butterflyCount, 1);
    EXPECT_LE(g.butterflyCount, 12);
  }
}

TEST_F(RoomEntry, LivingGuardIsSetUpAfresh) {
  g.roomGuardEnergy[33] = 120;
  g.roomGuardStartX[33] = 345;
  bool sawLeft = false, sawRight = false;
  for (int i = 0; i < 60; ++i) {
    // Stale values are planted on every pass, since the entry before has already overwritten them.
    g.guardMode = GUARD_FALL_LEFT;
    g.guardAlpha = 0;
    g.guardFrameTimer = 40;
    g.guardKnifeFlying = 1;
    g.shurikenFlying = 1;
    Enter(33);
    EXPECT_EQ(g.guardMode, 0);
    EXPECT_EQ(g.guardAlpha, 255);
    EXPECT_EQ(g.guardFrameTimer, 1);
    EXPECT_EQ(g.guardX, 345);
    EXPECT_EQ(g.guardKnifeFlying, 0);
    EXPECT_EQ(g.shurikenFlying, 0);
    ASSERT_TRUE(g.guardFacing == FACING_LEFT || g.guardFacing == FACING_RIGHT);
    // The first frame depends on the side drawn: 1 facing left, 27 facing right.
    EXPECT_EQ(g.guardFrame, g.guardFacing == FACING_LEFT ? 1 : 27);
    sawLeft = sawLeft || g.guardFacing == FACING_LEFT;
    sawRight = sawRight || g.guardFacing == FACING_RIGHT;
  }
  EXPECT_TRUE(sawLeft && sawRight);
}

TEST_F(RoomEntry, BeatenGuardKeepsTheLastRoomsPose) {
  // Zero and anything below it count as beaten. Such a guard is hidden by alpha 0 and still moved
  // to the room's start, but its mode, facing, frame and timer stay as planted.
  for (int energy : {0, -1, -400}) {
    SCOPED_TRACE(energy);
    g.roomGuardEnergy[33] = energy;
    g.roomGuardStartX[33] = 610;
    g.guardMode = GUARD_FALL_RIGHT;
    g.guardAlpha = 200;
    g.guardFacing = FACING_RIGHT;
    g.guardFrame = 44;
    g.guardFrameTimer = 17;
    Enter(33);
    EXPECT_EQ(g.guardAlpha, 0);
    EXPECT_EQ(g.guardX, 610);
    EXPECT_EQ(g.guardMode, GUARD_FALL_RIGHT);
    EXPECT_EQ(g.guardFacing, FACING_RIGHT);
    EXPECT_EQ(g.guardFrame, 44);
    EXPECT_EQ(g.guardFrameTimer, 17);
  }
}

TEST(CreatureSpacing, NeedsFiftyFivePixelsBetweenEveryPair) {
  struct Case {
    int32_t x[3];
    int n;
    bool spaced;
  };
  // 100 and 155 are exactly 55 apart and pass; 154 fails. In {100, 300, 154} only the first and
  // third are too close, so comparing neighbours alone would miss it. With n = 1 the equal second
  // entry is ignored.
  const Case cases[] = {
      {{100, 155, 0}, 2, true},    {{100, 154, 0}, 2, false},   {{155, 100, 0}, 2, true},
      {{154, 100, 0}, 2, false},   {{300, 300, 0}, 1, true},    {{100, 155, 210}, 3, true},
      {{100, 155, 209}, 3, false}, {{100, 300, 154}, 3, false}, {{820, 150, 765}, 3, true},
      {{820, 150, 766}, 3, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CreaturesSpaced(c.x, c.n), c.spaced) << c.x[0] << " " << c.x[1] << " " << c.x[2];
}

TEST_F(RoomEntry, CreaturesArePlacedApartOnTheFloor) {
  g.currentRoom = 85;
  g.roomScorpionsOn[85] = 1;
  g.roomScorpionCount[85] = 3;
  g.roomSpidersOn[85] = 1;
  g.roomSpiderCount[85] = 3;
  bool spiderFrameAbove1 = false;
  for (int i = 0; i < 300; ++i) {
    SpawnScorpions();
    SpawnSpiders();
    // Creature slots count from 1, so three creatures fill 1 to 3.
    for (int a = 1; a <= 3; ++a) {
      EXPECT_GE(g.scorpionX[a], 150);
      EXPECT_LE(g.scorpionX[a], 820);
      EXPECT_GE(g.scorpionY[a], 530);
      EXPECT_LE(g.scorpionY[a], 540);
      EXPECT_LE(g.scorpionFrame[a], 1);
      EXPECT_GE(g.scorpionFrameDelay[a], 15);
      EXPECT_LE(g.scorpionFrameDelay[a], 35);
      EXPECT_LE(g.spiderFrame[a], 4);
      // Without this flag, spiders limited to the scorpions' frames, at most 1, would pass
      // unnoticed.
      spiderFrameAbove1 = spiderFrameAbove1 || g.spiderFrame[a] > 1;
      for (int b = a + 1; b <= 3; ++b) {
        EXPECT_GE(std::abs(g.scorpionX[a] - g.scorpionX[b]), 55);
        EXPECT_GE(std::abs(g.spiderX[a] - g.spiderX[b]), 55);
      }
    }
  }
  EXPECT_TRUE(spiderFrameAbove1);
}

TEST_F(RoomEntry, RoomsWithoutCreaturesLeaveTheListsAlone) {
  struct Case {
    int room;
    int8_t on;
    uint8_t count;
  };
  // Slot off, slot on with none, and the sky, which never spawns scorpions.
  const Case cases[] = {{85, 0, 3}, {85, 1, 0}, {163, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    g.roomScorpionsOn[c.room] = c.on;
    g.roomScorpionCount[c.room] = c.count;
    // Both markers lie outside the spawn ranges, 150 to 820 across and 530 to 540 down, so a spawn
    // into these slots would show.
    g.scorpionX[1] = 9999;
    g.scorpionY[2] = 7777;
    Enter(c.room);
    EXPECT_EQ(g.scorpionX[1], 9999);
    EXPECT_EQ(g.scorpionY[2], 7777);
  }
  // Spiders are looked for only in their own rooms.
  g.roomSpidersOn[30] = 1;
  g.roomSpiderCount[30] = 2;
  g.spiderX[1] = 4444;
  Enter(30);
  EXPECT_EQ(g.spiderX[1], 4444);
  // The same switch and count as in room 30 now do place spiders, so it was the room that held
  // them back there.
  g.roomSpidersOn[70] = 1;
  g.roomSpiderCount[70] = 2;
  Enter(70);
  EXPECT_NE(g.spiderX[1], 4444);
}

}  // namespace
