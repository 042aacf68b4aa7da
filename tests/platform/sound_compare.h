// Plays one script of starts, loops, halts, suspensions, volume changes and pulls of odd
// sizes against a sound, and returns every output frame: run it over a track decoded
// whole and over the same track decoded as it plays, and the two must agree.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/harness.h"
#include "platform/platform.h"

namespace soundcmp {

inline std::vector<uint64_t> PlayScript(int sound, int64_t trackFrames, uint32_t seed) {
  std::vector<uint64_t> out;
  std::vector<int16_t> chunk;
  std::mt19937 random(seed);
  auto pull = [&](int64_t frames) {
    while (frames > 0) {
      // Odd sizes, as a device asks, and now and then a single frame.
      const int64_t n = std::min<int64_t>(frames, random() % 7 == 0 ? 1 : 1 + random() % 3000);
      chunk.assign(size_t(n) * 2, 0x5A5A);
      harness::MixAudio(chunk.data(), int(n));
      uint64_t h = 14695981039346656037ull;  // FNV-1a over the samples
      for (int16_t v : chunk) h = (h ^ uint16_t(v)) * 1099511628211ull;
      out.push_back(h);
      frames -= n;
    }
  };
  SetSoundVolume(sound, 100);
  // Right through the loop's seam and on, then a start that plays once to its end.
  StartSound(sound, SOUND_LOOP);
  pull(trackFrames + 30000);
  SetSoundVolume(sound, 46);
  StartSound(sound);
  pull(trackFrames + 2000);
  // Stretches with every operation in between, some long enough to run over the end.
  for (int step = 0; step < 80; ++step) {
    switch (random() % 6) {
      case 0: StartSound(sound, SOUND_LOOP); break;
      case 1: StartSound(sound); break;
      case 2: HaltSound(sound); break;
      case 3: SuspendSound(sound); break;
      case 4: SetSoundVolume(sound, int(random() % 101)); break;
      default: break;
    }
    pull(random() % 8 == 0 ? 1 + int64_t(random() % uint32_t(trackFrames / 3)) : 1 + random() % 20000);
  }
  HaltSound(sound);
  return out;
}

// The first pull whose output differs, or -1.
inline int64_t FirstDifference(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (a[i] != b[i]) return int64_t(i);
  }
  return a.size() == b.size() ? -1 : int64_t(std::min(a.size(), b.size()));
}

}  // namespace soundcmp
