/*
 * Dirties a number, an array entry and a string, then checks that ResetGlobalState clears all
 * three.
 */
#include <gtest/gtest.h>

#include "shell/state.h"

TEST(GlobalState, ResetClearsEveryValue) {
  g.playerScore = 5;
  g.roomDoorTarget[7] = 9;
  g.scoreName[3] = u"abc";
  ResetGlobalState();
  EXPECT_EQ(g.playerScore, 0);
  EXPECT_EQ(g.roomDoorTarget[7], 0);
  EXPECT_TRUE(g.scoreName[3].empty());
}
