// The program as a whole, headless: start-up order, the screen hand-overs and the end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/sounds.h"
#include "core/state.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "shell/main.h"

namespace fs = std::filesystem;

namespace {

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           (std::string("quorvel-main-") + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    harness::Configure({});
    harness::SetDataDirectory(dir_.string());
  }
  void TearDown() override {
    harness::Reset();
    fs::remove_all(dir_);
  }
  bool ScoreFileWritten() const {
    return fs::exists(dir_ / "quorvel.dat") && fs::file_size(dir_ / "quorvel.dat") > 0;
  }
  std::vector<int> Sleeps() const { return harness::SleepLog(); }

  fs::path dir_;
};

TEST_F(Program, StartsUpInOrderAndEndsOnCloseWithZero) {
  bool sawFirstPass = false;
  std::vector<int> sleepsBeforeFirstPass;
  int loadedAtFirstPass = 0;
  harness::OnPresent([&](int64_t pass) {
    if (pass != 1) return;
    sawFirstPass = true;
    sleepsBeforeFirstPass = harness::SleepLog();
    for (int s = 1; s <= 31; ++s) loadedAtFirstPass += SoundLoaded(s) ? 1 : 0;
    // ResetGame has run: the title screen starts from its entry values.
    EXPECT_EQ(g.titleMessageCount, 41);
    EXPECT_EQ(g.soundOn, 1);
    EXPECT_EQ(g.captionNumber, 451);
    EXPECT_EQ(g.scoreValue[1], 550);
    EXPECT_EQ(g.scoreName[10], u"yor");
  });
  harness::CloseWindowAtPass(3);
  EXPECT_EQ(Main(), 0);
  ASSERT_TRUE(sawFirstPass);
  ASSERT_FALSE(sleepsBeforeFirstPass.empty());
  EXPECT_EQ(sleepsBeforeFirstPass.front(), 508);  // the score-table read's pause, before any title pass
  EXPECT_EQ(loadedAtFirstPass, 31);
  EXPECT_FALSE(ScoreFileWritten());
}

TEST_F(Program, StartKeyLeadsToPlayAndEscapeBackToTitle) {
  // Title passes from 1; Enter held over passes 5..6 starts a game, Esc later abandons it.
  harness::HoldKey(KEY_ENTER, 5, 6);
  harness::HoldKey(KEY_ESCAPE, 40, 41);
  int8_t windowOpenSeen = 0;
  harness::OnPresent([&](int64_t pass) {
    if (pass == 20) windowOpenSeen = g.windowOpen;
  });
  harness::CloseWindowAtPass(80);
  EXPECT_EQ(Main(), 0);
  EXPECT_EQ(windowOpenSeen, 1);  // set on entering the play loop
  const auto s = Sleeps();
  const auto start = std::find(s.begin(), s.end(), 301);
  ASSERT_NE(start, s.end());
  EXPECT_NE(std::find(start, s.end(), 240), s.end());
  EXPECT_FALSE(ScoreFileWritten());
}

// The screen loop starts a new game at a hand-over to play (the title's passes dimmed its
// backdrop; the reset brings it back) and keeps the ended game for the game-over screen.
TEST_F(Program, AGameStartsNewAndEndsIntoTheGameOverScreenAsItWas) {
  harness::HoldKey(KEY_ENTER, 5, 6);
  int backdropAtFirstPlay = -1, energyAtGameOver = -1;
  bool playing = false;
  harness::OnPresent([&](int64_t pass) {
    if (!playing && g.windowOpen == 1) {
      playing = true;
      backdropAtFirstPlay = g.titleBackdropAlpha;
    }
    if (pass == 20) g.playerEnergy = 0;  // the player collapses, the end fade follows
    if (energyAtGameOver < 0 && harness::WindowCaption() == u" Quorvel - Game Over")
      energyAtGameOver = g.playerEnergy;
  });
  harness::CloseWindowAtPass(3000);
  EXPECT_EQ(Main(), 0);
  EXPECT_EQ(backdropAtFirstPlay, 255);
  EXPECT_EQ(energyAtGameOver, 0);
}

TEST_F(Program, CloseDuringPlayEndsWithZero) {
  harness::HoldKey(KEY_SPACE, 3, 4);
  harness::CloseWindowAtPass(30);
  EXPECT_EQ(Main(), 0);
  EXPECT_FALSE(ScoreFileWritten());
}

TEST_F(Program, CloseOnTheGameOverScreenEndsWithZeroAndSavesNothing) {
  harness::HoldKey(KEY_ENTER, 3, 4);
  int64_t gameOverAt = -1;
  harness::OnPresent([&](int64_t pass) {
    if (pass == 20) g.playerEnergy = 0;  // the player collapses, the end fade follows
    if (gameOverAt < 0 && harness::WindowCaption() == u" Quorvel - Game Over") gameOverAt = pass;
  });
  harness::CloseWindowAtPass(3000);
  EXPECT_EQ(Main(), 0);
  EXPECT_GT(gameOverAt, 20);
  EXPECT_FALSE(ScoreFileWritten());
}

// Fifty games in one run: every screen returns to the loop in Main, so the stack depth at
// each present is the same in the fiftieth game as in the first.
TEST_F(Program, ManyGamesNeverNestScreens) {
  constexpr int kGames = 50;
  constexpr int kPassesPerGame = 12;
  for (int game = 0; game < kGames; ++game) {
    const int64_t base = 4 + int64_t(game) * kPassesPerGame;
    harness::HoldKey(KEY_ENTER, base, base + 1);
    harness::HoldKey(KEY_ESCAPE, base + 6, base + 7);
  }
  std::vector<uintptr_t> stack;
  harness::OnPresent([&](int64_t) {
    volatile int probe = 0;
    stack.push_back(reinterpret_cast<uintptr_t>(&probe));
  });
  harness::CloseWindowAtPass(4 + int64_t(kGames) * kPassesPerGame + 5);
  EXPECT_EQ(Main(), 0);
  ASSERT_GT(stack.size(), size_t(kGames * kPassesPerGame));
  // One stack depth per place that presents a frame, however many games were played.
  std::sort(stack.begin(), stack.end());
  const auto distinct = std::unique(stack.begin(), stack.end()) - stack.begin();
  EXPECT_LE(distinct, 8);
  const auto s = Sleeps();
  EXPECT_EQ(std::count(s.begin(), s.end(), 301), kGames);
  EXPECT_EQ(std::count(s.begin(), s.end(), 240), kGames);
}

}  // namespace
