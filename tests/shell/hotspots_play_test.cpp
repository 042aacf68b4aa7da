// A thing taken in play: the pop-up fades in from the pass after the player arrives, Enter
// takes it with one pause, and the pop-up goes with it.
#include <gtest/gtest.h>

#include <vector>

#include "rooms/rooms.h"
#include "shell/game_fixture.h"
#include "shell/main.h"
#include "shell/screen_setup.h"

namespace {

class HotspotPlay : public play_test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    CreateDigitSprites();
    LoadSpriteSet();
    ResetGame();
  }
};

TEST_F(HotspotPlay, StandingAtAMedkitFadesItsPopupInAndEnterTakesIt) {
  // Room 8 holds a first-aid kit at x 640; the player stands at it from the first pass.
  ASSERT_EQ(g.roomMedkitOn[8], 1);
  g.roomGuardOn[8] = 0;
  g.currentRoom = 8;
  g.roomJustEntered = 1;
  g.playerX = 500;
  g.playerEnergy = 100;
  g.medkitPopupAlpha = 0;
  constexpr int kEnterPass = 11;
  harness::HoldKey(KEY_ENTER, kEnterPass, kEnterPass + 1);
  harness::CloseWindowAtPass(16);
  std::vector<int> fades, hud;
  harness::OnPresent([&](int64_t) {
    fades.push_back(g.medkitPopupAlpha);
    hud.push_back(g.shurikenHudVisible);
  });
  EXPECT_EQ(RunPlayLoop(), SCREEN_EXIT);

  EXPECT_EQ(g.roomMedkitOn[8], 0);
  EXPECT_EQ(harness::SleepLog(), std::vector<int>{111});
  EXPECT_EQ(g.playerEnergy, 250);
  // Presented values: the fade of the pass before. It follows the previous pass's near flag,
  // so it starts one pass late and still grows once after the take.
  const std::vector<int> expected = {0, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 20, 18};
  ASSERT_GE(fades.size(), expected.size());
  fades.resize(expected.size());
  EXPECT_EQ(fades, expected);
  // The shuriken counter hides while the player stands at the kit and returns after it.
  EXPECT_EQ(hud[1], 0);
  EXPECT_EQ(hud[kEnterPass], 0);
  EXPECT_EQ(hud[kEnterPass + 2], 1);
}

// A game abandoned while the player stands at a quest floppy leaves nothing behind: the
// next game shows its shuriken counter on every pass, and starts with no pop-up faded in.
TEST_F(HotspotPlay, AGameAbandonedAtAQuestFloppyLeavesNoFlagToTheNext) {
  ASSERT_EQ(g.roomQuestFloppyOn[7], 1);
  g.roomGuardOn[7] = 0;
  g.currentRoom = 7;
  g.roomJustEntered = 1;
  g.playerX = g.roomQuestFloppyX[7] - 90 - 50;
  harness::HoldKey(KEY_ESCAPE, 30, 31);
  int8_t nearBeforeEsc = 0;
  harness::OnPresent([&](int64_t pass) {
    if (pass == 30) nearBeforeEsc = g.nearQuestFloppy;
  });
  EXPECT_EQ(RunPlayLoop(), SCREEN_TITLE);
  ResetGame();  // the screen loop's, at every hand-over to the title
  EXPECT_EQ(nearBeforeEsc, 1);
  EXPECT_EQ(int(g.questFloppyPopupAlpha), 0);

  // The next game, in room 2.
  harness::CloseWindowAtPass(40);
  std::vector<int> hud, fade;
  harness::OnPresent([&](int64_t) {
    hud.push_back(g.shurikenHudVisible);
    fade.push_back(g.questFloppyPopupAlpha);
  });
  EXPECT_EQ(RunPlayLoop(), SCREEN_EXIT);
  EXPECT_EQ(hud, std::vector<int>(hud.size(), 1));
  EXPECT_EQ(fade, std::vector<int>(fade.size(), 0));
  EXPECT_EQ(hud.size(), 10u);
}

}  // namespace
