// Whole games won from the title screen by the autopilot: the quest chain holds together in
// one real game, in the time allowed, against the guards and the creatures.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/state.h"
#include "platform/harness.h"
#include "shell/main.h"
#include "tools/autopilot/autopilot.h"

namespace {

// Each game writes its score file into a folder of its own, found through XDG_DATA_HOME.
class Autopilot : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quorvel-autopilot-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    setenv("HOME", dir_.c_str(), 1);
    setenv("XDG_DATA_HOME", dir_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Starts the program once more and reads the best-ten table it loads from the file.
  static bool TableHolds(const std::string& name, int score) {
    harness::Options options;
    harness::Configure(options);
    bool found = false;
    harness::OnPresent([&](int64_t pass) {
      if (pass != 2) return;
      for (int i = 1; i <= 10; ++i) {
        std::string n(g.scoreName[i].begin(), g.scoreName[i].end());
        if (n == name && g.scoreValue[i] == score) found = true;
      }
      harness::CloseWindowAtPass(pass);
    });
    Main();
    harness::Reset();
    return found;
  }

  // `asPlayed`: pixels drawn and pictures decoded ahead, as in a player's game.
  void Win(uint64_t seed, bool asPlayed = false) {
    autopilot::Options o;
    o.seed = seed;
    o.drawPixels = asPlayed;
    o.initials = "apl";
    const autopilot::Report r = autopilot::Run(o);
    std::string log;
    for (const std::string& l : r.log) log += l + "\n";
    SCOPED_TRACE(autopilot::Summary(seed, r) + "\n" + log);
    EXPECT_EQ(r.end, "won");
    EXPECT_TRUE(r.endingSeen) << "the finale set piece never ran";
    EXPECT_TRUE(r.completed) << "no congratulations banner on the game-over screen";
    EXPECT_TRUE(r.initialsEntered);
    EXPECT_EQ(r.floppies, 8);
    EXPECT_GT(r.timeLeft, 0);
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/quorvel/quorvel.dat"));
    EXPECT_TRUE(TableHolds("apl", r.score)) << "the score file lacks the new row";
  }

  std::string dir_;
};

TEST_F(Autopilot, WinsSeed3) { Win(3); }
TEST_F(Autopilot, WinsSeed7) { Win(7); }
TEST_F(Autopilot, WinsSeed11) { Win(11); }
TEST_F(Autopilot, WinsSeed13AsPlayed) { Win(13, true); }

}  // namespace
