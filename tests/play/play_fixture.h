// Shared set-up for the play tests: held keys, sounds that tell by their level whether they
// play, and a fresh game on the real platform in headless mode.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <vector>

#include "core/state.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "platform/sound_wav.h"
#include "shell/main.h"
#include "shell/reset.h"
#include "world/world.h"

namespace play_test {

constexpr int64_t kForever = std::numeric_limits<int64_t>::max();

// Holds exactly these keys in the snapshot taken now (for tests that drive single steps).
inline void Keys(const std::vector<int>& keys) {
  harness::ClearKeyScript();
  for (int k : keys) harness::HoldKey(k, 0, kForever);
  PollKeyboard();
}

// Loads a long clip of a constant level into each sound number; Level() then reads which
// of them are playing from one mixed frame.
class SoundProbe {
 public:
  void Load(int sound, int level) {
    const wav::Bytes clip =
        wav::Clip16(2, harness::MixRate(), std::vector<int32_t>(size_t(2) * harness::MixRate() * 2, level));
    ASSERT_EQ(LoadSoundFromMemory(sound, clip.data(), clip.size()), 1);
    levels_[sound] = level;
  }
  // The mixed level of one output frame: the sum of the levels of the sounds playing.
  static int Level() {
    int16_t out[2] = {0, 0};
    harness::MixAudio(out, 1);
    return out[0];
  }
  static void HaltAll() {
    for (int s = 1; s <= MAX_SOUND; ++s) HaltSound(s);
  }

 private:
  std::map<int, int> levels_;
};

// A game as the title screen leaves it: platform up, world built, default table, reset.
class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::Options options;
    options.seed = 7;
    harness::Configure(options);
    StartRuntime();
    OpenGameWindow(0, 0, 0, 1024, 768, u" Quorvel 1.0", WINDOW_STANDARD_CENTRED);
    OpenScreenInWindow(GetNativeWindowHandle(0), 0, 0, 1024, 768, 1, 0, 0);
    BuildWorld();
    ResetGame();
  }
  void TearDown() override {
    SoundProbe::HaltAll();
    StopPlatform();
    harness::Reset();
  }
};

}  // namespace play_test
