// Shared helpers for the play tests: held keys and sounds that tell by their level whether
// they play. A fresh game, which needs the new-game reset, is in shell/game_fixture.h.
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

}  // namespace play_test
