// The guard's patrol, plans, knife, kick, turn, beating, fall and fade, and the player's
// shuriken in flight, driven step by step on a prepared state.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/sounds.h"
#include "play/guard.h"
#include "play/play_fixture.h"
#include "shell/reset.h"

namespace {

using play_test::SoundProbe;

// Steps UpdateGuard and FlyPlayerShuriken by hand, one call for one pass, and checks the fields of
// the global state g after the calls. The fixture resets g before each test and leaves a healthy
// guard in kRoom with the player behind it, so a test sets only what it is about. Where a test
// walks a table, g lives on from row to row, so the rows put back what an earlier row may have
// changed, mostly through Place. Sound tests load a SoundProbe, halt playback before a step and
// read the level after it, so the level belongs to that step alone.
constexpr int kRoom = 10;

// (frame, passes it stayed) for each frame seen after a pass, in order.
using Runs = std::vector<std::pair<int, int>>;

// Joins equal frames only while they follow each other: 7, 7, 52 gives {7, 2}, {52, 1}, and a 7
// seen after that opens a new pair. Comparing two Runs therefore checks the order of the frames
// and their lengths at once.
void AddRun(Runs& runs, int frame) {
  if (!runs.empty() && runs.back().first == frame) {
    ++runs.back().second;
  } else {
    runs.push_back({frame, 1});
  }
}

class Guard : public ::testing::Test {
 protected:
  // The resets come first and the values for kRoom after them, so that the resets cannot undo what
  // the tests rely on.
  void SetUp() override {
    harness::Configure({});
    ResetGlobalState();
    ResetGame();
    g.currentRoom = kRoom;
    g.roomGuardOn[kRoom] = 1;
    g.roomGuardKind[kRoom] = GUARD_KIND_BLUE;
    g.roomGuardEnergy[kRoom] = 100;
    Place(500, FACING_LEFT);
    // Behind the guard and far from it: no plan is rolled.
    g.playerX = 900;
    // Tests that listen must switch the sound on themselves.
    g.soundOn = 0;
  }
  // Sounds still playing are stopped, so they cannot add to a level read by the next test.
  void TearDown() override {
    SoundProbe::HaltAll();
    harness::Reset();
  }

  // Puts the guard upright, fully visible and without a plan, on a walking frame of its side. With
  // the timer at 1 the next walk frame comes on the third update. The right side starts on 27, not
  // on 26 where its walk begins, so a fresh turn to the right can be told from no turn. Energy,
  // reward flags, knife and player are left alone, and a caller that needs them changed must do so
  // itself.
  static void Place(int x, int facing) {
    g.guardX = x;
    g.guardFacing = int8_t(facing);
    g.guardFrame = facing == FACING_LEFT ? 1 : 27;
    g.guardFrameTimer = 1;
    g.guardMode = 0;
    g.guardAlpha = 255;
    g.guardPlan = 0;
  }
};

// The left walk runs over frames 1 to 25 and the right one over 26 to 50, so the rows start at
// both ends of each to catch the wrap. Nine passes make three steps: facing left, the guard goes
// from 500 to 479.
TEST_F(Guard, PatrolsSevenPixelsEveryThirdFrameAndWrapsItsWalk) {
  struct Case {
    int facing, frame, dx, nextFrame;
  };
  const Case cases[] = {
      {FACING_LEFT, 1, -7, 2},
      {FACING_LEFT, 25, -7, 1},
      {FACING_RIGHT, 26, 7, 27},
      {FACING_RIGHT, 50, 7, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "facing " << c.facing << " frame " << c.frame);
    Place(500, c.facing);
    g.guardFrame = c.frame;
    g.playerX = c.facing == FACING_LEFT ? 900 : 100;
    for (int pass = 1; pass <= 9; ++pass) {
      UpdateGuard();
      // One pass before the step nothing may have moved yet, which rules out a walk that is too
      // quick.
      if (pass == 2) {
        EXPECT_EQ(g.guardFrame, c.frame);
        EXPECT_EQ(g.guardX, 500);
      }
      if (pass == 3) {
        EXPECT_EQ(g.guardFrame, c.nextFrame);
        EXPECT_EQ(g.guardX, 500 + c.dx);
        // The timer is back where Place put it, so the next step again takes three passes.
        EXPECT_EQ(g.guardFrameTimer, 1);
      }
    }
    EXPECT_EQ(g.guardX, 500 + 3 * c.dx);
    // The player stays behind the guard and at least 400 pixels off, so no plan may have been
    // rolled on the way.
    EXPECT_EQ(g.guardPlan, 0);
  }
}

// The rows stand on both sides of each limit: 4 turns and 5 does not, 866 turns and 865 does not.
// A turn takes effect in the same update and puts the guard on the first walk frame of its new
// side. With a throw or a kick as its plan the guard keeps its facing even past the limit.
TEST_F(Guard, TurnsAtTheEdgesButNeverInTheMiddleOfAnAction) {
  struct Case {
    int x, facing, plan, facingAfter, frameAfter;
  };
  const Case cases[] = {
      {4, FACING_LEFT, 0, FACING_RIGHT, 26},
      {5, FACING_LEFT, 0, FACING_LEFT, 1},
      {866, FACING_RIGHT, 0, FACING_LEFT, 1},
      {865, FACING_RIGHT, 0, FACING_RIGHT, 27},
      {4, FACING_LEFT, GUARD_PLAN_THROW, FACING_LEFT, 1},
      {866, FACING_RIGHT, GUARD_PLAN_KICK, FACING_RIGHT, 27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " plan " << c.plan);
    Place(c.x, c.facing);
    g.guardPlan = c.plan;
    g.playerX = c.facing == FACING_LEFT ? 1000 : -200;  // behind, far
    UpdateGuard();
    EXPECT_EQ(g.guardFacing, c.facingAfter);
    EXPECT_EQ(g.guardFrame, c.frameAfter);
  }
}

// A kick needs the player close and more than 50 frames spent in the room, whichever way the guard
// faces. Otherwise a throw is rolled if the guard faces the player. A distance of 150 counts as
// close and 201 does not. At the very same x with 0 frames in the room, neither is rolled.
TEST_F(Guard, RollsAKickWhenCloseAndSettledAndAThrowWhenFacingThePlayer) {
  struct Case {
    const char* name;
    int playerX, facing, framesInRoom, lo, hi;  // lo == hi: the plan stays
  };
  const Case cases[] = {
      {"close, settled", 650, FACING_LEFT, 51, 500, 550},
      {"close behind, settled", 400, FACING_LEFT, 51, 500, 550},
      {"close, just arrived, faced", 400, FACING_LEFT, 50, 290, 499},
      {"close, just arrived, behind", 650, FACING_LEFT, 50, 123, 123},
      {"far, faced", 299, FACING_LEFT, 500, 290, 499},
      {"far, faced on the right", 701, FACING_RIGHT, 500, 290, 499},
      {"far, behind", 701, FACING_LEFT, 500, 123, 123},
      {"level with it", 500, FACING_RIGHT, 0, 123, 123},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rolled number is random, so each row repeats the roll and checks the range it falls in,
    // not a value.
    for (int roll = 0; roll < 30; ++roll) {
      Place(500, c.facing);
      // 123 lies outside both ranges, so finding it again after the update proves that nothing was
      // rolled.
      g.guardPlan = 123;
      g.playerX = c.playerX;
      g.framesInRoom = c.framesInRoom;
      UpdateGuard();
      // A throw or a kick rolled now has started; its plan stays until it ends.
      EXPECT_GE(g.guardPlan, c.lo);
      EXPECT_LE(g.guardPlan, c.hi);
    }
  }
}

// From a fresh timer the old frame stays for 4 passes, then nine throwing frames stay for 5 each,
// and the walk resumes on pass 50.
TEST_F(Guard, ThrowsItsKnifeOnTheFifthStepAndWalksOnAfterward) {
  struct Case {
    int facing, first, last, walkFrame, knifeDx;
  };
  const Case cases[] = {
      {FACING_LEFT, 52, 60, 1, 35},
      {FACING_RIGHT, 62, 70, 26, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "facing " << c.facing);
    Place(500, c.facing);
    g.guardFrame = c.facing == FACING_LEFT ? 7 : 40;
    g.guardPlan = GUARD_PLAN_THROW;
    g.guardKnifeFlying = 0;
    g.playerX = c.facing == FACING_LEFT ? 2000 : -2000;  // out of the knife's way
    Runs runs;
    int launchPass = 0;
    int pass = 0;
    // The limit of 200 passes stops the loop if the plan never ends; the comparison of runs then
    // fails instead of the test hanging.
    while (g.guardPlan == GUARD_PLAN_THROW && pass < 200) {
      ++pass;
      UpdateGuard();
      AddRun(runs, g.guardFrame);
      if (launchPass == 0 && g.guardKnifeFlying == 1) {
        launchPass = pass;
        // The knife has already taken its first flight step.
        EXPECT_EQ(g.guardKnifeX, 500 + c.knifeDx + (c.facing == FACING_LEFT ? -10 : 10));
        EXPECT_EQ(g.guardKnifeY, 330 + 21);
      }
    }
    Runs expected = {{c.facing == FACING_LEFT ? 7 : 40, 4}};
    for (int f = c.first; f <= c.last; ++f) expected.push_back({f, 5});
    expected.push_back({c.walkFrame, 1});
    EXPECT_EQ(runs, expected);
    // The old frame takes passes 1 to 4 and the first four throwing frames passes 5 to 24, so the
    // fifth one, 56 or 66, appears on pass 25 and brings the knife.
    EXPECT_EQ(launchPass, 25);
    EXPECT_EQ(g.guardPlan, 0);
    EXPECT_EQ(g.guardX, 500);  // a throw stands still
  }
}

// The knife hits at less than 10 pixels to either side: 9 hits, 10 misses. A hit costs 51 energy,
// or 25 with the shield up. The searching and low punching actions let it pass even at distance 0,
// while a jumping or dying player is still hit.
TEST_F(Guard, KnifeHitsByXUnlessThePlayerCrouchesOrKneels) {
  struct Case {
    int action, shield, dx, loss;
  };
  const Case cases[] = {
      {ST_IDLE, 0, 9, 51},          {ST_JUMP_LEFT, 0, -9, 51},     {ST_PUNCH_RIGHT, 0, 0, 51},
      {ST_DIE_LEFT, 0, 0, 51},      {ST_IDLE, 1, 5, 25},           {ST_JUMP_RIGHT, 1, 5, 25},
      {ST_SEARCH_LEFT, 0, 0, 0},    {ST_SEARCH_RIGHT, 0, 0, 0},    {ST_LOW_PUNCH_LEFT, 0, 0, 0},
      {ST_LOW_PUNCH_RIGHT, 0, 0, 0}, {ST_IDLE, 0, 10, 0},          {ST_IDLE, 0, -10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "action " << c.action << " shield " << c.shield << " dx "
                                    << c.dx);
    // The guard faces the player here and may start a throw of its own, but one pass is too short
    // for a second knife to leave its hand.
    Place(800, FACING_LEFT);
    g.playerX = 300;
    g.playerY = 50;  // height plays no part
    g.playerAction = uint8_t(c.action);
    g.playerEnergy = 300;
    g.shieldActive = int8_t(c.shield);
    g.guardKnifeFlying = 1;
    // Marks the knife as already heard. A hit must clear this again, or the next throw would be
    // silent.
    g.knifeLaunchSounded = 1;
    g.guardKnifeX = 300 + c.dx;
    UpdateGuard();
    EXPECT_EQ(g.playerEnergy, 300 - c.loss);
    if (c.loss > 0) {
      EXPECT_EQ(g.guardKnifeFlying, 0);
      EXPECT_EQ(g.knifeLaunchSounded, 0);
      EXPECT_EQ(g.guardKnifeX, 300 + c.dx);  // no flight step in the hitting frame
    } else {
      EXPECT_EQ(g.guardKnifeFlying, 1);
      EXPECT_EQ(g.guardKnifeX, 300 + c.dx - 10);
    }
  }
}

// The edge is tested before the step. A knife at 5 still flies and lands on -5 with its flag set,
// and the following pass ends it there without moving it. On the right the limit is 1024, so 1020
// still goes on to 1030.
TEST_F(Guard, KnifeFollowsTheGuardsFacingAndEndsAtTheScreenEdges) {
  struct Case {
    int facing, x, flying, xAfter;
  };
  const Case cases[] = {
      {FACING_LEFT, 5, 1, -5},      {FACING_LEFT, 0, 0, 0},      {FACING_LEFT, -5, 0, -5},
      {FACING_RIGHT, 1020, 1, 1030}, {FACING_RIGHT, 1024, 0, 1024},
      // The guard turned since the throw: the knife turns with it.
      {FACING_RIGHT, 300, 1, 310},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "facing " << c.facing << " x " << c.x);
    Place(500, c.facing);
    g.playerX = c.facing == FACING_LEFT ? 2000 : -2000;
    g.guardKnifeFlying = 1;
    g.knifeLaunchSounded = 1;
    g.guardKnifeX = c.x;
    UpdateGuard();
    EXPECT_EQ(g.guardKnifeFlying, c.flying);
    EXPECT_EQ(g.guardKnifeX, c.xAfter);
    EXPECT_EQ(g.knifeLaunchSounded, c.flying);
  }
}

TEST_F(Guard, KnifeSoundsOnceAtLaunchAndNotForAKnifeThatReplacesOneInFlight) {
  SoundProbe probe;
  probe.Load(SND_THROW, 1);
  g.soundOn = 1;
  g.playerX = 2000;
  g.guardKnifeFlying = 1;
  g.knifeLaunchSounded = 0;
  g.guardKnifeX = 300;
  std::vector<int> heard;
  for (int pass = 0; pass < 4; ++pass) {
    // Without this the launch sound could still be playing in the next pass and be counted twice.
    SoundProbe::HaltAll();
    UpdateGuard();
    heard.push_back(SoundProbe::Level());
  }
  EXPECT_EQ(heard, (std::vector<int>{1, 0, 0, 0}));

  // A new throw while the knife flies: the old knife is replaced, silently.
  g.guardX = 500;
  g.guardPlan = GUARD_PLAN_THROW;
  // One update from here the timer runs out and frame 56, the launching one, comes up. The flag
  // from the first knife is still 1, which is what keeps the second launch silent.
  g.guardFrame = 55;
  g.guardFrameTimer = 5;
  SoundProbe::HaltAll();
  UpdateGuard();
  EXPECT_EQ(g.guardFrame, 56);
  EXPECT_EQ(g.guardKnifeX, 500 + 35 - 10);
  EXPECT_EQ(SoundProbe::Level(), 0);

  // Sound off: nothing, though the flag still turns over.
  g.soundOn = 0;
  g.knifeLaunchSounded = 0;
  SoundProbe::HaltAll();
  UpdateGuard();
  EXPECT_EQ(SoundProbe::Level(), 0);
  EXPECT_EQ(g.knifeLaunchSounded, 1);
}

// The starting frame stays for one pass, then 17 kicking frames for two each, and pass 36 brings
// the walk back.
TEST_F(Guard, KickLungesSixtyPixelsStepsEverySecondFrameAndStepsBack) {
  struct Case {
    int facing, startFrame, first, last, walkFrame, lunge;
  };
  const Case cases[] = {
      {FACING_LEFT, 3, 72, 88, 1, -60},
      {FACING_RIGHT, 30, 90, 106, 26, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "facing " << c.facing);
    Place(500, c.facing);
    g.guardFrame = c.startFrame;
    g.guardPlan = GUARD_PLAN_KICK;
    g.playerX = c.facing == FACING_LEFT ? 2000 : -2000;
    Runs runs;
    std::vector<int> xs;
    int pass = 0;
    while (g.guardPlan == GUARD_PLAN_KICK && pass < 200) {
      ++pass;
      UpdateGuard();
      AddRun(runs, g.guardFrame);
      xs.push_back(g.guardX);
    }
    Runs expected = {{c.startFrame, 1}};
    for (int f = c.first; f <= c.last; ++f) expected.push_back({f, 2});
    expected.push_back({c.walkFrame, 1});
    EXPECT_EQ(runs, expected);
    // The second pass is the first one with a kicking frame, and the whole lunge happens in it:
    // 500 becomes 440 or 560. The last pass but one still shows that x, so the step back comes
    // together with the walking frame.
    EXPECT_EQ(xs[1], 500 + c.lunge);
    EXPECT_EQ(xs[xs.size() - 2], 500 + c.lunge);
    EXPECT_EQ(g.guardX, 500);
    EXPECT_EQ(g.playerEnergy, 300);  // the kick itself does no harm
  }
}

// Reach is measured from where the lunge ends, not from where it starts: facing left that is 440,
// so a player at 490 is heard being kicked and one at 491 is not.
TEST_F(Guard, KickSoundsOnlyWhenThePlayerIsWithinReachOfTheLunge) {
  SoundProbe probe;
  probe.Load(SND_FIGHT, 1);
  // A kick rolled in a patrol frame that left the timer at 3 takes its first step at 4.
  struct Case {
    int facing, playerX, soundOn, timer, heard;
  };
  const Case cases[] = {
      {FACING_LEFT, 440 + 50, 1, 2, 1},  {FACING_LEFT, 440 - 50, 1, 3, 1},
      {FACING_LEFT, 440 + 51, 1, 2, 0},  {FACING_RIGHT, 560 - 50, 1, 3, 1},
      {FACING_RIGHT, 560 + 51, 1, 2, 0}, {FACING_LEFT, 440, 0, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "facing " << c.facing << " player " << c.playerX);
    Place(500, c.facing);
    g.guardPlan = GUARD_PLAN_KICK;
    g.guardFrameTimer = c.timer;
    g.playerX = c.playerX;
    g.soundOn = int8_t(c.soundOn);
    SoundProbe::HaltAll();
    UpdateGuard();
    // If the lunge did not fall in this very update, the level checked next would say nothing
    // about reach.
    ASSERT_EQ(g.guardX, c.facing == FACING_LEFT ? 440 : 560);
    EXPECT_EQ(SoundProbe::Level(), c.heard);
  }
}

// The reward is 150 to 330 points and 1 to 10 energy, paid in the update that starts the fall. The
// sound has a flag of its own: with the sound off it stays unset, so a beaten guard is heard on a
// later visit. The knife's launch flag differs, as it is set even in silence.
TEST_F(Guard, BeatenGuardPaysOnceAndSoundsOncePerRoom) {
  SoundProbe probe;
  probe.Load(SND_GUARD_DOWN, 1);
  struct Case {
    const char* name;
    int soundAtBeating, soundAtReturn;
    int heardAtBeating, heardAtReturn;
  };
  const Case cases[] = {
      {"sound on", 1, 1, 1, 0},
      {"sound off, then on", 0, 1, 0, 1},
      {"sound off throughout", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.roomGuardRewarded[kRoom] = 0;
    g.roomGuardDownSounded[kRoom] = 0;
    g.roomGuardEnergy[kRoom] = 0;
    g.playerScore = 1000;
    g.playerEnergy = 100;
    Place(500, FACING_RIGHT);
    g.playerX = 0;
    // Differs from the 7 expected below, so a delay that was never written shows up.
    g.guardFallDelay = 3;
    g.soundOn = int8_t(c.soundAtBeating);
    SoundProbe::HaltAll();
    UpdateGuard();
    EXPECT_EQ(g.guardMode, GUARD_FALL_RIGHT);
    EXPECT_EQ(g.guardFallDelay, 7);
    EXPECT_GE(g.playerScore, 1150);
    EXPECT_LE(g.playerScore, 1330);
    EXPECT_GE(g.playerEnergy, 101);
    EXPECT_LE(g.playerEnergy, 110);
    EXPECT_EQ(g.roomGuardRewarded[kRoom], 1);
    EXPECT_EQ(SoundProbe::Level(), c.heardAtBeating);

    // Back in the room later, as room entry leaves a beaten guard: invisible, mode as it was.
    const int score = g.playerScore, energy = g.playerEnergy;
    // Mode 0 with energy still 0 makes the update start the fall afresh; the reward flag alone
    // stops a second payment.
    g.guardMode = 0;
    g.guardAlpha = 0;
    g.guardFacing = FACING_LEFT;
    g.soundOn = int8_t(c.soundAtReturn);
    SoundProbe::HaltAll();
    UpdateGuard();
    EXPECT_EQ(g.guardMode, GUARD_FALL_LEFT);
    EXPECT_EQ(g.playerScore, score);
    EXPECT_EQ(g.playerEnergy, energy);
    EXPECT_EQ(g.guardAlpha, 0);
    EXPECT_EQ(SoundProbe::Level(), c.heardAtReturn);
  }
}

// Facing left, frame 12 stays for 5 passes, 108 to 111 for 6 each and 112 to 116 for 2 each. That
// makes 39 passes, and 117 then holds for the other 261. The fade runs beside the fall from its
// first pass and stops at 0 without wrapping round.
TEST_F(Guard, FallsSlowlyThenQuicklyLiesStillAndFadesOutIn255Frames) {
  struct Case {
    int facing, fromFrame, first, quick, last;
  };
  const Case cases[] = {
      {FACING_LEFT, 12, 108, 112, 117},
      {FACING_RIGHT, 95, 119, 124, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "facing " << c.facing);
    Place(500, c.facing);
    g.guardFrame = c.fromFrame;
    // Energy below zero counts as beaten just as 0 does. The reward flag is already set, so no
    // payment mixes in.
    g.roomGuardEnergy[kRoom] = -3;
    g.roomGuardRewarded[kRoom] = 1;
    g.playerX = c.facing == FACING_LEFT ? 2000 : -2000;
    Runs runs;
    std::vector<int> alphas;
    for (int pass = 0; pass < 300; ++pass) {
      UpdateGuard();
      AddRun(runs, g.guardFrame);
      alphas.push_back(g.guardAlpha);
    }
    Runs expected = {{c.fromFrame, 5}};
    for (int f = c.first; f < c.quick; ++f) expected.push_back({f, 6});
    for (int f = c.quick; f < c.last; ++f) expected.push_back({f, 2});
    int shown = 0;
    for (const auto& r : expected) shown += r.second;
    expected.push_back({c.last, 300 - shown});
    EXPECT_EQ(runs, expected);
    EXPECT_EQ(alphas[0], 254);
    EXPECT_EQ(alphas[253], 1);
    EXPECT_EQ(alphas[254], 0);
    EXPECT_EQ(alphas[299], 0);
    EXPECT_EQ(g.guardX, 500);
  }
}

// With no guard in the room the update leaves even a flying knife where it is and pays nothing,
// although the energy is 0.
TEST_F(Guard, NoGuardNoUpdateButTheShurikenFliesEverywhere) {
  g.roomGuardOn[kRoom] = 0;
  g.roomGuardEnergy[kRoom] = 0;
  g.guardKnifeFlying = 1;
  g.guardKnifeX = 300;
  UpdateGuard();
  EXPECT_EQ(g.guardMode, 0);
  EXPECT_EQ(g.guardFrameTimer, 1);
  EXPECT_EQ(g.guardKnifeX, 300);
  EXPECT_EQ(g.roomGuardRewarded[kRoom], 0);

  // Level with the guard's old place, in a room without one: flies on.
  g.shurikenFlying = 1;
  g.shurikenLaunchSounded = 1;
  g.shurikenDir = FACING_LEFT;
  g.shurikenX = 505;
  FlyPlayerShuriken();
  EXPECT_EQ(g.shurikenFlying, 1);
  EXPECT_EQ(g.shurikenX, 495);
}

TEST_F(Guard, ShurikenTakes72FromALivingGuardWithinFifteenPixels) {
  SoundProbe probe;
  // The two levels add up, so the sum tells which sounds played: 1 is the hit, 2 the throw, 3 both
  // in one pass.
  probe.Load(SND_HIT, 1);
  probe.Load(SND_THROW, 2);
  g.soundOn = 1;
  struct Case {
    const char* name;
    int dx, mode, launchSounded;
    bool hit;
    int heard;
  };
  const Case cases[] = {
      {"left of it", -14, 0, 1, true, 1},
      {"right of it", 14, 0, 1, true, 1},
      {"just out of reach", 15, 0, 1, false, 0},
      {"beaten guard", 0, GUARD_FALL_LEFT, 1, false, 0},
      {"hit at launch", 0, 0, 0, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Place(500, FACING_LEFT);
    // The beaten row keeps energy 100, so it is the falling mode that lets the shuriken through.
    g.guardMode = uint8_t(c.mode);
    g.roomGuardEnergy[kRoom] = 100;
    g.shurikenFlying = 1;
    g.shurikenLaunchSounded = int8_t(c.launchSounded);
    g.shurikenDir = FACING_RIGHT;
    g.shurikenX = 500 + c.dx;
    SoundProbe::HaltAll();
    FlyPlayerShuriken();
    EXPECT_EQ(SoundProbe::Level(), c.heard);
    if (c.hit) {
      EXPECT_EQ(g.roomGuardEnergy[kRoom], 28);
      EXPECT_EQ(g.shurikenFlying, 0);
      EXPECT_EQ(g.shurikenLaunchSounded, 0);
      EXPECT_EQ(g.shurikenX, 0);
    } else {
      EXPECT_EQ(g.roomGuardEnergy[kRoom], 100);
      EXPECT_EQ(g.shurikenFlying, 1);
      EXPECT_EQ(g.shurikenX, 500 + c.dx + 10);
    }
  }
}

TEST_F(Guard, OneShurikenFellsAGuardOf72OrLessInTheSameFrame) {
  for (int energy : {72, 73}) {
    SCOPED_TRACE(energy);
    Place(500, FACING_RIGHT);
    g.playerX = 100;
    g.roomGuardEnergy[kRoom] = energy;
    g.roomGuardRewarded[kRoom] = 0;
    g.shurikenFlying = 1;
    g.shurikenDir = FACING_RIGHT;
    g.shurikenX = 495;
    // The shuriken must fly before the guard updates; the other way round the fall would begin a
    // pass later. Energy 72 drops to 0 and the guard falls, while 73 leaves 1 and it stands.
    FlyPlayerShuriken();
    UpdateGuard();
    EXPECT_EQ(g.roomGuardEnergy[kRoom], energy - 72);
    EXPECT_EQ(g.guardMode, energy <= 72 ? GUARD_FALL_RIGHT : 0);
    EXPECT_EQ(g.roomGuardRewarded[kRoom], energy <= 72 ? 1 : 0);
  }
}

TEST_F(Guard, ShurikenFliesTenAFrameAndEndsAtTheEdges) {
  SoundProbe probe;
  probe.Load(SND_THROW, 1);
  g.soundOn = 1;
  // No guard, so a flight can end only at an edge.
  g.roomGuardOn[kRoom] = 0;
  struct Case {
    int dir, x, flying, xAfter;
  };
  const Case cases[] = {
      {FACING_LEFT, 5, 1, -5},      {FACING_LEFT, 0, 0, 0},
      {FACING_RIGHT, 1023, 1, 1033}, {FACING_RIGHT, 1024, 0, 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dir " << c.dir << " x " << c.x);
    g.shurikenFlying = 1;
    g.shurikenLaunchSounded = 1;
    g.shurikenDir = int8_t(c.dir);
    g.shurikenX = c.x;
    FlyPlayerShuriken();
    EXPECT_EQ(g.shurikenFlying, c.flying);
    EXPECT_EQ(g.shurikenX, c.xAfter);
    EXPECT_EQ(g.shurikenLaunchSounded, c.flying);
  }

  // A whole flight from the hand: one throw sound, then silence until it leaves the screen.
  g.shurikenFlying = 1;
  g.shurikenLaunchSounded = 0;
  g.shurikenDir = FACING_LEFT;
  g.shurikenX = 95;
  std::vector<int> heard;
  while (g.shurikenFlying == 1 && heard.size() < 50) {
    SoundProbe::HaltAll();
    FlyPlayerShuriken();
    heard.push_back(SoundProbe::Level());
  }
  // From 95 ten calls bring the shuriken to -5, and the eleventh finds it past the edge and ends
  // the flight.
  std::vector<int> expected(11, 0);
  expected[0] = 1;
  EXPECT_EQ(heard, expected);
}

}  // namespace
