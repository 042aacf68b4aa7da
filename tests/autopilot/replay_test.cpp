// A won game's keys played back: the game must pass through the same states, pass for pass,
// to the same final score. Any change of behaviour shows here first.
//
// When a change of behaviour is meant, make the files again (from the build folder):
//   ./quorvel-autopilot --seed 5 --record ../../tests/autopilot/replay/seed-5
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/harness.h"
#include "tools/autopilot/autopilot.h"

namespace {

constexpr uint64_t kSeed = 5;
const std::string kFiles = std::string(QUORVEL_REPLAY_DIR) + "/seed-5";

// Plays the recorded keys; `asPlayed`: pixels drawn and pictures decoded ahead on worker
// threads, as a player's game runs, rather than the fast run without pixel work.
void ReplayWonGame(bool asPlayed) {
  std::vector<autopilot::KeyRun> keys;
  std::vector<std::pair<int64_t, uint64_t>> want;
  int wantScore = 0;
  int64_t wantPasses = 0;
  ASSERT_TRUE(autopilot::ReadKeyScript(kFiles + ".keys", &keys));
  ASSERT_TRUE(autopilot::ReadHashes(kFiles + ".hashes", &want, &wantScore, &wantPasses));
  ASSERT_FALSE(keys.empty());
  ASSERT_FALSE(want.empty());

  char tmpl[] = "/tmp/quorvel-replay-test-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  harness::SetDataDirectory(tmpl);
  autopilot::Options o;
  o.seed = kSeed;
  o.replay = &keys;
  o.drawPixels = asPlayed;
  const autopilot::Report r = autopilot::Run(o);
  harness::SetDataDirectory("");
  std::filesystem::remove_all(tmpl);

  // The first pass whose state differs tells where behaviour changed.
  for (size_t i = 0; i < want.size(); ++i) {
    ASSERT_LT(i, r.hashes.size()) << "the replay ended before pass " << want[i].first;
    ASSERT_EQ(r.hashes[i].first, want[i].first);
    ASSERT_EQ(r.hashes[i].second, want[i].second)
        << "the state first differs by pass " << want[i].first << " (the hashes before agree)";
  }
  EXPECT_EQ(r.hashes.size(), want.size());
  EXPECT_EQ(r.score, wantScore);
  EXPECT_EQ(r.passes, wantPasses);
  EXPECT_TRUE(r.endingSeen);
  EXPECT_TRUE(r.completed);
  EXPECT_TRUE(r.initialsEntered);
}

TEST(Replay, WonGameReplaysPassForPass) { ReplayWonGame(false); }

// The whole game again with every picture drawn and decoded ahead: the paths a player's
// game takes, to the end.
TEST(Replay, WonGameReplaysAsPlayed) { ReplayWonGame(true); }

// A replay is only as strong as its hash: every kind of field must move it.
TEST(Replay, StateHashSeesEveryKindOfField) {
  ResetGlobalState();
  const uint64_t base = autopilot::HashGameState();
  EXPECT_EQ(autopilot::HashGameState(), base);
  const std::vector<std::pair<const char*, void (*)(int)>> changes = {
      {"int8_t", [](int d) { g.paused = int8_t(g.paused + d); }},
      {"uint8_t", [](int d) { g.endFadeAlpha = uint8_t(g.endFadeAlpha + d); }},
      {"uint16_t", [](int d) { g.room7PointsNeeded = uint16_t(g.room7PointsNeeded + d); }},
      {"int32_t", [](int d) { g.playerX += d; }},
      {"float", [](int d) { g.arrowBob += float(d); }},
      {"Text", [](int d) { d > 0 ? g.scoreText.push_back(u'1') : g.scoreText.pop_back(); }},
      {"room table", [](int d) { g.roomGuardEnergy[164] += d; }},
      {"list", [](int d) { g.skullState[6] = int8_t(g.skullState[6] + d); }},
      {"score rows", [](int d) { d > 0 ? g.scoreName[10].push_back(u'a') : g.scoreName[10].pop_back(); }},
      {"last field", [](int d) { g.orbPuzzleBOrder[8] = uint8_t(g.orbPuzzleBOrder[8] + d); }},
  };
  for (const auto& [what, change] : changes) {
    change(1);
    EXPECT_NE(autopilot::HashGameState(), base) << what;
    change(-1);
    EXPECT_EQ(autopilot::HashGameState(), base) << what;
  }
}

// The autopilot runs without drawing any pixel; the game must not notice.
TEST(Replay, DrawingPixelsChangesNoState) {
  std::vector<autopilot::KeyRun> keys;
  ASSERT_TRUE(autopilot::ReadKeyScript(kFiles + ".keys", &keys));
  std::vector<std::pair<int64_t, uint64_t>> hashes[2];
  for (int draw = 0; draw <= 1; ++draw) {
    autopilot::Options o;
    o.seed = kSeed;
    o.replay = &keys;
    o.drawPixels = draw == 1;
    o.passLimit = 900;
    o.hashEvery = 50;
    hashes[draw] = autopilot::Run(o).hashes;
  }
  ASSERT_EQ(hashes[0].size(), hashes[1].size());
  EXPECT_GE(hashes[0].size(), size_t(17));
  for (size_t i = 0; i < hashes[0].size(); ++i)
    ASSERT_EQ(hashes[0][i], hashes[1][i]) << "by pass " << hashes[0][i].first;
}

}  // namespace
