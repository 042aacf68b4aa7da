// Decoded samples, and their conversion to the mixer's format: S16 stereo at its rate.
// Internal to the platform layer.
#pragma once

#include <cstdint>
#include <vector>

namespace audio {

// Decoded samples before conversion: interleaved, 1 or 2 channels.
struct Pcm {
  int rate = 0;
  int channels = 0;
  std::vector<int16_t> samples;
};

// Frames of a sound of `inFrames` at rate `from` once brought to rate `to`.
uint64_t ResampledFrames(uint64_t inFrames, int from, int to);

// Linear interpolation on interleaved stereo; exact positions in integer arithmetic.
// Streams repeat this arithmetic frame by frame, so both give the same samples.
std::vector<int16_t> Resample(const std::vector<int16_t>& in, int from, int to);

// Mono made stereo, then brought to `rate`.
std::vector<int16_t> ToMixFormat(Pcm&& pcm, int rate);

}  // namespace audio
