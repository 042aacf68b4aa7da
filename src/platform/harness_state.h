// What tests and tools set through harness.h, as the rest of the platform reads it.
// Internal to the platform layer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/harness.h"

namespace gfx {

struct KeyHold {
  int code;
  int64_t fromPass;
  int64_t toPass;
};

struct HarnessState {
  bool configured = false;  // false: the real machine
  harness::Options options;
  std::vector<KeyHold> keyScript;
  int64_t closeAtPass = -1;
  int64_t sleptMs = 0;          // virtual clock: total of SleepMs
  int64_t virtualPresents = 0;  // virtual clock: presents paced virtually
  std::vector<int> sleepLog;
  std::function<void(int64_t)> onPresent;
  bool wholeSoundDecode = false;  // Ogg Vorbis decoded at load instead of as it plays
};

HarnessState& Harness();
inline bool Headless() { return Harness().configured && Harness().options.headless; }
inline bool VirtualClock() { return Harness().configured && Harness().options.virtualClock; }
inline bool SkipPixels() { return Harness().configured && !Harness().options.drawPixels; }

// pixels: r | g << 8 | b << 16 | a << 24, row-major.
bool WritePng(const std::string& path, int width, int height, const uint32_t* pixels, bool alpha);

}  // namespace gfx
