/*
 * Checks what starting a new game leaves in the global state g. Each test starts from a cleared
 * state under a fixed random seed, builds the world, plants leftover values in g, calls ResetGame
 * and reads g back. The leftovers matter: a field that merely started out right would otherwise
 * pass without ResetGame having touched it. Randomly drawn fields are checked against ranges and
 * rules, the others against exact values, and a few must come through the reset unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>

#include "core/state.h"
#include "platform/harness.h"
#include "shell/reset.h"
#include "world/world.h"

namespace {

class NewGame : public ::testing::Test {
 protected:
  // The seed is configured before any test body runs, so ResetGame's draws come after it.
  void SetUp() override {
    harness::Options options;
    options.seed = 11;
    harness::Configure(options);
    ResetGlobalState();
  }
  void TearDown() override { harness::Reset(); }
};

// Skips slot 0, since the orders are used from index 1, then sorts a copy: a permutation must read
// 1 to 8. A repeat shows as a gap, so 1, 1, 3... fails at i = 1, where 2 is due. The copy fills
// exactly eight slots, so ORB_TABLE must not exceed 9.
bool IsPermutationOfOneToEight(const std::array<uint8_t, ORB_TABLE>& order) {
  std::array<uint8_t, 8> sorted{};
  std::copy(order.begin() + 1, order.end(), sorted.begin());
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 8; ++i)
    if (sorted[i] != i + 1) return false;
  return true;
}

TEST_F(NewGame, RandomListsKeepTheirRules) {
  // Built once for all 400 games, so each reset after the first works on the state the previous
  // one left.
  BuildWorld();
  bool ordersDiffered = false;
  for (int game = 0; game < 400; ++game) {
    // Leftovers of a played game must not leak into the next.
    g.roomGuardEnergy[40] = -3;
    g.roomGuardDownSounded[40] = 1;
    ResetGame();
    SCOPED_TRACE(game);

    bool allEqual = true;
    for (int a = 1; a <= 6; ++a) {
      // Skulls stand 135 apart, from x 244 for the first to 919 for the sixth.
      EXPECT_EQ(g.skullX[a], 135 * a + 109);
      EXPECT_EQ(g.skullY[a], 519);
      EXPECT_TRUE(g.skullState[a] == 0 || g.skullState[a] == 1);
      allEqual = allEqual && g.skullState[a] == g.skullState[1];
    }
    // A ring whose skulls all agree counts as solved, so a new game must begin with at least one
    // that differs.
    EXPECT_FALSE(allEqual);

    EXPECT_TRUE(IsPermutationOfOneToEight(g.orbPuzzleAOrder));
    EXPECT_TRUE(IsPermutationOfOneToEight(g.orbPuzzleBOrder));
    EXPECT_EQ(g.orbPuzzleAOrder[0], 0);
    // One game may draw the same order twice by chance, so a single differing pair among all the
    // games is enough.
    ordersDiffered = ordersDiffered || g.orbPuzzleAOrder != g.orbPuzzleBOrder;

    for (int r = 1; r <= 163; ++r) {
      EXPECT_GE(g.roomGuardEnergy[r], 15);
      EXPECT_LE(g.roomGuardEnergy[r], 400);
      EXPECT_EQ(g.roomGuardDownSounded[r], 0);
    }
    // The energy draw ends at room 163; the slot after it stays zero.
    EXPECT_EQ(g.roomGuardEnergy[164], 0);

    // Negative y puts the tokens above the top edge, at staggered heights. With a count of zero
    // this loop checks nothing.
    for (int i = 1; i <= g.minusTokenCount; ++i) {
      EXPECT_LE(g.minusTokenY[i], -100);
      EXPECT_GE(g.minusTokenY[i], -1100);
    }
    EXPECT_GE(g.cloudCount6, 1);
    EXPECT_LE(g.cloudCount6, 4);
    for (int i = 1; i <= g.cloudCount8; ++i) {
      EXPECT_GE(g.cloud8Y[i], 70);
      EXPECT_LE(g.cloud8Y[i], 100);
    }
    EXPECT_GE(g.titleMessageIndex, 1);
    EXPECT_LE(g.titleMessageIndex, 41);
  }
  EXPECT_TRUE(ordersDiffered);  // the two orders are drawn apart
}

TEST_F(NewGame, StartsEnteredInRoomTwo) {
  BuildWorld();
  // Written after BuildWorld so the build cannot replace it; guardX can then be 432 only if the
  // reset reads this table.
  g.roomGuardStartX[START_ROOM] = 432;  // a start x that no build gives room 2
  g.roomJustEntered = 1;
  g.currentRoom = 77;
  g.scorpionTick[4] = 9;
  g.spiderTick[4] = 9;
  g.skullAngle[2] = 12.5f;
  g.titleMessagePhase = 3;
  g.roomFadeAlpha = 100;
  ResetGame();

  EXPECT_EQ(g.currentRoom, START_ROOM);
  // The flag was planted as 1, so 0 shows that no room entry is left pending after the reset.
  EXPECT_EQ(g.roomJustEntered, 0);
  EXPECT_EQ(g.leftRoom, 3);
  EXPECT_EQ(g.rightRoom, 1);
  EXPECT_EQ(g.wallLeft, 0);
  EXPECT_EQ(g.wallRight, 0);
  EXPECT_EQ(g.roomArea, AREA_GARDEN);
  EXPECT_EQ(g.guardX, 432);
  EXPECT_EQ(g.guardMode, 0);
  EXPECT_EQ(g.guardAlpha, 255);
  // Either facing is accepted, but the picture has to match it: 1 for left, 27 otherwise.
  EXPECT_EQ(g.guardFrame, g.guardFacing == FACING_LEFT ? 1 : 27);
  EXPECT_GE(g.leafCount, 1);
  EXPECT_LE(g.leafCount, 12);
  EXPECT_GE(g.batCount, 1);
  EXPECT_GE(g.butterflyCount, 1);
  EXPECT_EQ(g.scorpionTick[4], 0);
  // Carried values go on from the last game.
  EXPECT_EQ(g.spiderTick[4], 9);
  EXPECT_FLOAT_EQ(g.skullAngle[2], 12.5f);
  EXPECT_EQ(g.titleMessagePhase, 3);
  EXPECT_EQ(g.roomFadeAlpha, 100);

  EXPECT_EQ(g.playerX, 650);
  EXPECT_EQ(g.playerFacing, FACING_LEFT);
  EXPECT_EQ(g.playerEnergy, 300);
  EXPECT_EQ(g.timeLeft, 999);
  EXPECT_EQ(g.shurikenCount, 10);
  EXPECT_EQ(g.throwEndShiftR, -45);
  EXPECT_EQ(g.dayAlpha, 255);
  EXPECT_EQ(g.nightAlpha, 0);
  EXPECT_EQ(g.arrowAlpha, 255);
  EXPECT_EQ(g.orbPuzzleALit, 3);
  EXPECT_EQ(g.gameOverFigureSprite, 6002);
}

// A new game carries nothing of the last one's hotspots: no near flag, no opened stash,
// no pop-up part faded, every pulse at its smallest size and growing. The angles and the
// label blink go on.
TEST_F(NewGame, LeavesNoHotspotOfTheLastGame) {
  BuildWorld();
  // The pointers stay valid across ResetGame because g's fields are rewritten in place.
  int8_t* const flags[] = {
      &g.nearStash, &g.nearMedkit, &g.nearFloppy, &g.nearShurikenPack, &g.nearDoor, &g.nearGate,
      &g.nearQuestFloppy, &g.nearSpecialBonus, &g.nearItem, &g.nearHiddenKey, &g.nearShield,
      &g.nearKey, &g.nearQuestPoint1, &g.nearQuestPoint2, &g.nearQuestPoint3,
      &g.nearQuestPoint4, &g.nearQuestPoint5, &g.nearQuestPoint6, &g.stashOpen,
      &g.popupShrinking, &g.lockedPopupShrinking, &g.itemPopupShrinking};
  uint8_t* const fades[] = {
      &g.stashPopupAlpha, &g.medkitPopupAlpha, &g.floppyPopupAlpha, &g.shurikenPackPopupAlpha,
      &g.doorPopupAlpha, &g.gatePopupAlpha, &g.questFloppyPopupAlpha,
      &g.specialBonusPopupAlpha, &g.itemPopupAlpha, &g.hiddenKeyPopupAlpha,
      &g.shieldPopupAlpha, &g.keyPopupAlpha, &g.questPoint1PopupAlpha,
      &g.questPoint2PopupAlpha, &g.questPoint3PopupAlpha, &g.questPoint4PopupAlpha,
      &g.questPoint5PopupAlpha, &g.questPoint6PopupAlpha};
  for (int8_t* f : flags) *f = 1;
  for (uint8_t* f : fades) *f = 128;
  // 90 is well away from the expected 53, so an untouched size fails.
  g.popupSize = g.doorPopupSize = g.lockedPopupSize = g.itemPopupSize = 90.0f;
  g.haloAngle = 33;
  g.labelBlinkPhase = 2;
  ResetGame();
  // The index identifies the field in a failure message: flag 18 is stashOpen, counting from 0.
  for (size_t i = 0; i < std::size(flags); ++i) EXPECT_EQ(*flags[i], 0) << "flag " << i;
  for (size_t i = 0; i < std::size(fades); ++i) EXPECT_EQ(*fades[i], 0) << "fade " << i;
  for (float size : {g.popupSize, g.doorPopupSize, g.lockedPopupSize, g.itemPopupSize})
    EXPECT_FLOAT_EQ(size, 53.0f);
  EXPECT_EQ(g.shurikenHudVisible, 1);
  EXPECT_EQ(g.haloAngle, 33);
  EXPECT_EQ(g.labelBlinkPhase, 2);
}

}  // namespace
