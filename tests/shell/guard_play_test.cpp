// The guard in whole games: a shuriken thrown through the play loop, and the guard slot of
// room 164, whose energy no new game ever sets.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/sounds.h"
#include "play/guard.h"
#include "play/play_loop.h"
#include "rooms/rooms.h"
#include "shell/game_fixture.h"
#include "shell/main.h"
#include "world/world.h"

namespace {

using play_test::SoundProbe;

class GuardPlay : public play_test::GameFixture {};

// The shuriken's hit comes before the guard's update in a pass, so the guard it fells is
// down, rewarded and sounded in that same pass.
TEST_F(GuardPlay, AThrownShurikenFellsAWeakGuardWithinThePassOfTheHit) {
  g.roomGuardOn[START_ROOM] = 1;
  g.roomGuardKind[START_ROOM] = GUARD_KIND_RED;
  g.roomGuardStartX[START_ROOM] = 300;
  g.roomGuardEnergy[START_ROOM] = 50;
  g.roomGuardRewarded[START_ROOM] = 0;
  g.guardX = 300;
  g.guardFacing = FACING_RIGHT;
  g.guardFrame = 27;

  harness::HoldKey(KEY_LEFT_CTRL, 1, 3);
  harness::CloseWindowAtPass(140);
  int64_t hitPass = -1;
  int seenMode = -1, seenAlpha = -1, seenRewarded = -1;
  harness::OnPresent([&](int64_t pass) {
    if (hitPass < 0 && g.roomGuardEnergy[START_ROOM] <= 0) {
      hitPass = pass;
      seenMode = g.guardMode;
      seenAlpha = g.guardAlpha;
      seenRewarded = g.roomGuardRewarded[START_ROOM];
    }
  });
  EXPECT_EQ(RunPlayLoop(), SCREEN_EXIT);
  harness::OnPresent(nullptr);

  ASSERT_GT(hitPass, 0);
  EXPECT_EQ(g.roomGuardEnergy[START_ROOM], 50 - 72);
  EXPECT_GE(seenMode, GUARD_FALL_LEFT);
  EXPECT_EQ(seenAlpha, 254);
  EXPECT_EQ(seenRewarded, 1);
  EXPECT_EQ(g.roomGuardDownSounded[START_ROOM], 1);
  EXPECT_EQ(g.shurikenCount, 9);
  EXPECT_GE(g.playerScore, 150 - 2);
  EXPECT_LE(g.playerScore, 330 - 2);
  EXPECT_EQ(g.shurikenFlying, 0);
}

// Room 164 keeps energy 0 for the whole run: a guard there falls unseen on its first frame,
// pays once per world, and sounds only the first time in the run.
TEST_F(GuardPlay, Room164sGuardIsBeatenUnseenAndSoundsOncePerRun) {
  SoundProbe probe;
  probe.Load(SND_GUARD_DOWN, 1000);  // loud enough to hear at its game volume
  struct Visit {
    const char* name;
    bool rebuildWorld;
    bool paid;
    bool heard;
  };
  const Visit visits[] = {
      {"first game", false, true, true},
      {"next game, same world", false, false, false},
      {"next world", true, true, false},
  };
  for (const Visit& v : visits) {
    SCOPED_TRACE(v.name);
    if (v.rebuildWorld) BuildWorld();
    ResetGame();
    g.roomGuardOn[164] = 1;
    g.roomGuardStartX[164] = 400;
    ASSERT_EQ(g.roomGuardEnergy[164], 0);
    g.currentRoom = 164;
    EnterRoom();
    EXPECT_EQ(g.guardAlpha, 0);
    const int32_t score = g.playerScore;
    SoundProbe::HaltAll();
    UpdateGuard();
    EXPECT_EQ(g.guardMode, g.guardFacing == FACING_LEFT ? GUARD_FALL_LEFT : GUARD_FALL_RIGHT);
    EXPECT_EQ(g.playerScore > score, v.paid);
    EXPECT_EQ(g.guardAlpha, 0);
    EXPECT_EQ(SoundProbe::Level() > 0, v.heard);
  }
}

}  // namespace
