/*
 * Pins the layout of the global state g at compile time and checks its reset at run time. The
 * static assertions stop the build when a listed field changes type or a listed table changes
 * length, while the single test dirties a few values and expects ResetGlobalState to clear them.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "core/state.h"

// Types and table sizes that the rest of the game relies on: 8-bit intensities wrap,
// reals are 32-bit, room tables serve rooms 1..164.
template <typename Table>
using Element = std::remove_cvref_t<decltype(std::declval<Table>()[0])>;

static_assert(std::is_same_v<decltype(g.playerX), int32_t>);
static_assert(std::is_same_v<decltype(g.playerAction), uint8_t>);
static_assert(std::is_same_v<decltype(g.playerFacing), int8_t>);
// Holds 0 to 255, so adding 10 to 250 stores 4.
static_assert(std::is_same_v<decltype(g.dayAlpha), uint8_t>);
static_assert(std::is_same_v<decltype(g.arrowBob), float>);
static_assert(std::is_same_v<decltype(g.room7PointsNeeded), uint16_t>);
static_assert(std::is_same_v<decltype(g.cloudCount6), int32_t>);
static_assert(std::is_same_v<decltype(g.cloudCount7), int8_t>);
static_assert(std::is_same_v<decltype(g.scoreText), Text>);
static_assert(std::is_same_v<Element<decltype(g.roomScorpionCount)>, uint8_t>);
static_assert(std::is_same_v<Element<decltype(g.roomStashKind)>, int8_t>);
static_assert(std::is_same_v<Element<decltype(g.roomGuardOn)>, int32_t>);
static_assert(std::is_same_v<Element<decltype(g.skullAngle)>, float>);
static_assert(std::is_same_v<Element<decltype(g.scoreName)>, Text>);
// 165 entries let room 164 index the table directly, with slot 0 left over.
static_assert(g.roomQuestPoint6Y.size() == 165);
static_assert(g.batX.size() == 51 && g.leafX.size() == 16 && g.cloud8Speed.size() == 11);
static_assert(g.minusTokenX.size() == 151 && g.slidingTokenX.size() == 7 && g.orbPuzzleBOrder.size() == 9);

// Covers plain numbers, table elements and text, each made non-empty or non-zero first so that the
// reset has something to clear.
TEST(GlobalState, ResetClearsEveryValue) {
  g.playerScore = 5;
  g.roomDoorTarget[7] = 9;
  g.scoreName[3] = u"abc";
  g.cloud8Y[10] = 4;
  ResetGlobalState();
  EXPECT_EQ(g.playerScore, 0);
  EXPECT_EQ(g.roomDoorTarget[7], 0);
  EXPECT_TRUE(g.scoreName[3].empty());
  EXPECT_EQ(g.cloud8Y[10], 0);
}
