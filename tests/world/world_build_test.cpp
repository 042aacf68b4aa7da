/*
 * Builds the game world many times through BuildWorld and checks what it leaves in the global
 * state g. The fixture configures the harness with a fixed seed and resets the globals before each
 * test; BuildWorld then fills g, and the checks read its per-room tables. Some checks hold for a
 * single world, such as totals and fixed positions. Others gather values in sets or as a minimum
 * and maximum over many builds, because one world shows just one outcome of each draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "core/state.h"
#include "platform/harness.h"
#include "world/world.h"

namespace {

// Has to be large enough for the rarest draw to turn up: the checks on collected sets need every
// listed outcome at least once, so a much smaller number could fail them although BuildWorld is
// right.
constexpr int kBuilds = 300;

const int kEmptyRooms[] = {115, 119, 132, 134, 136, 138, 139, 154, 155, 157, 163};

// Counts entries equal to 1, starting at room 1; slot 0 is left out, and any other nonzero value
// would not be counted.
int CountOn(const RoomTable<int8_t>& on) {
  int n = 0;
  for (int r = 1; r <= ROOM_COUNT; ++r) n += on[r] == 1;
  return n;
}

// A room adds one for each kind of quest point it has, so room 162, with points 4 and 6 on, gives
// 2 of the expected 8.
int QuestPointsOn() {
  return CountOn(g.roomQuestPoint1On) + CountOn(g.roomQuestPoint2On) +
         CountOn(g.roomQuestPoint3On) + CountOn(g.roomQuestPoint4On) +
         CountOn(g.roomQuestPoint5On) + CountOn(g.roomQuestPoint6On);
}

class WorldBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::Options options;
    options.seed = 7;
    harness::Configure(options);
    ResetGlobalState();
  }
  void TearDown() override { harness::Reset(); }
};

TEST_F(WorldBuild, EveryWorldHoldsTheSameTotals) {
  for (int b = 0; b < kBuilds; ++b) {
    BuildWorld();
    SCOPED_TRACE(b);
    EXPECT_EQ(CountOn(g.roomDoorOn), 43);
    EXPECT_EQ(CountOn(g.roomGateOn), 21);
    EXPECT_EQ(CountOn(g.roomMedkitOn), 5);
    EXPECT_EQ(CountOn(g.roomShurikenPackOn), 5);
    EXPECT_EQ(CountOn(g.roomSpecialBonusOn), 5);
    EXPECT_EQ(CountOn(g.roomShieldOn), 6);
    EXPECT_EQ(CountOn(g.roomFloppyOn), 2);
    EXPECT_EQ(CountOn(g.roomQuestFloppyOn), 3);
    EXPECT_EQ(CountOn(g.roomItemOn), 10);
    EXPECT_EQ(CountOn(g.roomKeyOn), 5);
    EXPECT_EQ(QuestPointsOn(), 8);
    EXPECT_EQ(CountOn(g.roomHiddenKeyOn), 2);  // rooms 70 and 75; 22 and 59 wait for their orbs
    EXPECT_EQ(CountOn(g.roomScorpionsOn), 6);
    EXPECT_EQ(CountOn(g.roomSpidersOn), 10);
    // 19 fixed stashes, the coin stash, and up to 7 picked spots.
    const int stashes = CountOn(g.roomStashOn);
    // 19 + 1 = 20 when all seven picked rooms draw no stash, and 19 + 1 + 7 = 27 when each gets
    // one.
    EXPECT_GE(stashes, 20);
    EXPECT_LE(stashes, 27);
    // The coin stash is in room 9 or room 14: a sum of 0 would mean it is missing, 2 that it was
    // placed twice.
    EXPECT_EQ(g.roomStashOn[9] + g.roomStashOn[14], 1);

    for (int r = 1; r <= ROOM_COUNT; ++r) {
      if (g.roomDoorOn[r] == 1) {
        EXPECT_EQ(g.roomDoorY[r], r == 4 ? 400 : 450) << "door of room " << r;
        EXPECT_GE(g.roomDoorTarget[r], 1);
        EXPECT_LE(g.roomDoorTarget[r], 164);
      }
      if (g.roomGateOn[r] == 1) {
        EXPECT_EQ(g.roomGateY[r], 450) << "gate of room " << r;
        EXPECT_GE(g.roomGateTarget[r], 1);
        EXPECT_LE(g.roomGateTarget[r], 164);
      }
      EXPECT_LE(g.roomScorpionCount[r], r == 88 ? 2 : 3);
      EXPECT_LE(g.roomSpiderCount[r], 3);
      if (g.roomStashOn[r] == 1) {
        // Comparing with the two ends relies on the order of the stash kinds, so a new kind
        // outside that span needs new bounds here.
        EXPECT_GE(g.roomStashKind[r], STASH_SCORE);
        EXPECT_LE(g.roomStashKind[r], STASH_ENERGY);
      }
      EXPECT_EQ(g.roomGuardRewarded[r], 0);
    }
  }
}

TEST_F(WorldBuild, RoomsWithoutContentStayEmpty) {
  // The checks look at the last of the 50 worlds, so they also catch content that an earlier build
  // left and later ones failed to clear.
  for (int b = 0; b < 50; ++b) BuildWorld();
  for (int r : kEmptyRooms) {
    SCOPED_TRACE(r);
    // Adding the twenty flags checks them together: with flags of 0 or 1, the sum is 0 just when
    // every one is off.
    EXPECT_EQ(g.roomStashOn[r] + g.roomMedkitOn[r] + g.roomFloppyOn[r] +
                  g.roomShurikenPackOn[r] + g.roomDoorOn[r] + g.roomGateOn[r] +
                  g.roomQuestFloppyOn[r] + g.roomScorpionsOn[r] + g.roomSpecialBonusOn[r] +
                  g.roomItemOn[r] + g.roomHiddenKeyOn[r] + g.roomSpidersOn[r] +
                  g.roomShieldOn[r] + g.roomKeyOn[r] + g.roomQuestPoint1On[r] +
                  g.roomQuestPoint2On[r] + g.roomQuestPoint3On[r] + g.roomQuestPoint4On[r] +
                  g.roomQuestPoint5On[r] + g.roomQuestPoint6On[r],
              0);
    EXPECT_EQ(g.roomGuardOn[r], 0);
    EXPECT_EQ(g.roomGuardStartX[r], 0);
    EXPECT_EQ(g.roomGuardKind[r], 0);
    EXPECT_EQ(g.roomScorpionCount[r], 0);
    EXPECT_EQ(g.roomSpiderCount[r], 0);
  }
}

TEST_F(WorldBuild, GuardsFollowTheirRooms) {
  std::set<int> seenOn[165];
  for (int b = 0; b < kBuilds; ++b) {
    BuildWorld();
    for (int r = 1; r <= ROOM_COUNT; ++r) {
      seenOn[r].insert(g.roomGuardOn[r]);
      if (g.roomGuardOn[r] == 1) {
        EXPECT_GE(g.roomGuardStartX[r], 200);
        EXPECT_LE(g.roomGuardStartX[r], 700);
        EXPECT_TRUE(g.roomGuardKind[r] == GUARD_KIND_BLUE || g.roomGuardKind[r] == GUARD_KIND_RED);
      }
    }
  }
  int always = 0, sometimes = 0;
  for (int r = 1; r <= ROOM_COUNT; ++r) {
    // After all builds a room's set is {1} if its guard was there each time, {0} if never, and {0,
    // 1} if a draw decides.
    if (seenOn[r] == std::set<int>{1}) ++always;
    if (seenOn[r] == std::set<int>{0, 1}) ++sometimes;
  }
  EXPECT_EQ(always, 3);
  EXPECT_EQ(sometimes, 86);
  // Together with the count of 3 above, this means that no other room always has a guard.
  for (int r : {98, 142, 158}) EXPECT_EQ(seenOn[r], std::set<int>{1}) << r;
  for (int r : {2, 4, 162, 163}) EXPECT_EQ(seenOn[r], std::set<int>{0}) << r;
  EXPECT_EQ(seenOn[164], (std::set<int>{0, 1}));
}

// Drawn values: every outcome of the draw shows up, and nothing outside it.
TEST_F(WorldBuild, DrawnPlacesStayInTheirRanges) {
  struct Spots {
    int room;
    std::set<std::pair<int, int>> places;  // (x, y), or (-1, -1) for no stash
  };
  const Spots picks[] = {
      {10, {{160, 356}, {593, 356}, {-1, -1}}},
      {11, {{139, 356}, {-1, -1}}},
      {12, {{160, 356}, {753, 356}, {-1, -1}}},
      {13, {{102, 356}, {-1, -1}}},
      {81, {{55, 400}, {-1, -1}}},
      {111, {{182, 400}, {608, 400}, {-1, -1}}},
      {113, {{182, 400}, {608, 400}, {-1, -1}}},
  };
  std::set<std::pair<int, int>> seen[165];
  std::set<int> coinRooms, room88Counts, room11Counts, spins;
  int itemXMin[165], itemXMax[165];
  // The minimum starts above and the maximum below any expected x, so the first item seen in a
  // room sets both.
  for (int r = 0; r < 165; ++r) itemXMin[r] = 10000, itemXMax[r] = -1;
  int bonusXMin = 10000, bonusXMax = 0, shieldXMin = 10000, shieldXMax = 0;
  for (int b = 0; b < kBuilds; ++b) {
    BuildWorld();
    for (const Spots& p : picks) {
      const int r = p.room;
      seen[r].insert(g.roomStashOn[r] ? std::make_pair(g.roomStashX[r], g.roomStashY[r])
                                      : std::make_pair(-1, -1));
      if (g.roomStashOn[r]) {
        // A picked stash starts with its shown flag at 0, unlike the fixed one of room 7, whose
        // flag is 1 in a new world.
        EXPECT_EQ(g.roomStashShown[r], 0) << r;
      }
    }
    // Looking at room 9 alone is enough, since exactly one of the two rooms has the coin stash.
    coinRooms.insert(g.roomStashOn[9] ? 9 : 14);
    EXPECT_EQ(g.roomStashKind[g.roomStashOn[9] ? 9 : 14], STASH_SCORE);
    room88Counts.insert(g.roomScorpionCount[88]);
    room11Counts.insert(g.roomScorpionCount[11]);
    for (int r = 1; r <= ROOM_COUNT; ++r) {
      if (!g.roomItemOn[r]) continue;
      EXPECT_EQ(g.roomItemY[r], 500);
      spins.insert(g.roomItemSpin[r]);
      itemXMin[r] = std::min(itemXMin[r], g.roomItemX[r]);
      itemXMax[r] = std::max(itemXMax[r], g.roomItemX[r]);
    }
    bonusXMin = std::min(bonusXMin, g.roomSpecialBonusX[91]);
    bonusXMax = std::max(bonusXMax, g.roomSpecialBonusX[91]);
    shieldXMin = std::min(shieldXMin, g.roomShieldX[98]);
    shieldXMax = std::max(shieldXMax, g.roomShieldX[98]);
  }
  for (const Spots& p : picks) EXPECT_EQ(seen[p.room], p.places) << "room " << p.room;
  EXPECT_EQ(coinRooms, (std::set<int>{9, 14}));
  EXPECT_EQ(room88Counts, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(room11Counts, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(spins, (std::set<int>{0, 1}));
  for (int r : {22, 59, 60}) {
    EXPECT_GE(itemXMin[r], 90) << r;
    EXPECT_LE(itemXMax[r], 180) << r;
  }
  for (int r : {38, 41, 44, 46, 63, 65, 67}) {
    EXPECT_GE(itemXMin[r], 95) << r;
    EXPECT_LE(itemXMax[r], 750) << r;
    EXPECT_GT(itemXMax[r], 180) << r;  // the wide range is really used
  }
  EXPECT_GE(bonusXMin, 100);
  EXPECT_LE(bonusXMax, 600);
  EXPECT_GE(shieldXMin, 200);
  EXPECT_LE(shieldXMax, 600);
}

// What a game used up comes back with the next world, and the coin can move the score stash.
TEST_F(WorldBuild, RebuildRestoresWhatAGameChanged) {
  BuildWorld();
  g.roomMedkitOn[8] = 0;
  g.roomStashOn[7] = 0;
  g.roomHiddenKeyOn[22] = 1;
  g.roomHiddenKeyOn[59] = 1;
  g.roomGuardRewarded[98] = 1;
  g.roomStashOn[9] = g.roomStashOn[14] = 1;  // a coin stash left untaken from an earlier world
  g.roomGuardEnergy[5] = -20;
  BuildWorld();
  EXPECT_EQ(g.roomMedkitOn[8], 1);
  EXPECT_EQ(g.roomStashOn[7], 1);
  EXPECT_EQ(g.roomStashKind[7], STASH_SCORE);
  EXPECT_EQ(g.roomStashShown[7], 1);
  EXPECT_EQ(g.roomHiddenKeyOn[22], 0);
  EXPECT_EQ(g.roomHiddenKeyOn[59], 0);
  EXPECT_EQ(g.roomHiddenKeyX[22], 500);
  EXPECT_EQ(g.roomHiddenKeyY[59], 400);
  EXPECT_EQ(g.roomGuardRewarded[98], 0);
  // Both flags were set to 1 before the rebuild, so this passes only if BuildWorld also clears the
  // room that the coin did not choose.
  EXPECT_EQ(g.roomStashOn[9] + g.roomStashOn[14], 1);
  EXPECT_EQ(g.roomStashOn[9], g.worldCoin == 0 ? 1 : 0);
  EXPECT_EQ(g.roomGuardEnergy[5], -20);  // energies belong to the new-game reset
}

TEST_F(WorldBuild, FixedContentLandsWhereTheRoomsSay) {
  // One build is enough here, because these values are expected to be the same in every world.
  BuildWorld();
  EXPECT_EQ(g.roomDoorTarget[1], 6);
  EXPECT_EQ(g.roomDoorX[1], 1010);
  EXPECT_EQ(g.roomDoorTarget[140], 143);
  EXPECT_EQ(g.roomGateTarget[160], 162);
  EXPECT_EQ(g.roomGateX[47], 70);
  EXPECT_EQ(g.roomSpecialBonusShown[27], 0);
  EXPECT_EQ(g.roomSpecialBonusShown[57], 1);
  EXPECT_EQ(g.roomKeyShown[142], 1);
  EXPECT_EQ(g.roomKeyX[142], 29);
  EXPECT_EQ(g.roomStashOn[98] + g.roomStashOn[142], 0);
  EXPECT_EQ(g.roomQuestPoint4On[162] + g.roomQuestPoint6On[162], 2);
  EXPECT_EQ(g.roomQuestPoint6X[162], 452);
  EXPECT_EQ(g.roomQuestPoint1X[148], 760);
  EXPECT_EQ(g.roomQuestPoint1X[151], 855);
  EXPECT_EQ(g.roomQuestPoint3X[144], 780);
  EXPECT_EQ(g.roomQuestPoint5Y[143], 440);
  EXPECT_EQ(g.roomFloppyShown[102], 0);
  EXPECT_EQ(g.roomFloppyShown[121], 1);
  EXPECT_EQ(g.roomStashShown[59], 0);
  EXPECT_EQ(g.roomStashKind[59], STASH_SCORE);
  EXPECT_EQ(g.roomHiddenKeyX[70], 25);
  EXPECT_EQ(g.roomHiddenKeyX[75], 750);
}

}  // namespace
