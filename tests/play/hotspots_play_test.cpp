// A thing taken in play: the pop-up fades in from the pass after the player arrives, Enter
// takes it with one pause, and the pop-up goes with it.
#include <gtest/gtest.h>

#include <vector>

#include "play/play_fixture.h"
#include "rooms/rooms.h"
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

}  // namespace
