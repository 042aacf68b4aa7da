/*
 * Brings decoded samples to interleaved stereo at the mixer's rate, first doubling mono and then
 * interpolating between neighbouring frames.
 */
#include "platform/pcm.h"

#include <algorithm>
#include <utility>

namespace audio {

uint64_t ResampledFrames(uint64_t inFrames, int from, int to) {
  if (from == to || inFrames == 0) return inFrames;
  // Rounds to the nearest frame, and to no less than one: 10 frames from 44100 to 48000 come to
  // 10.88, so 11.
  return std::max<uint64_t>(1, (inFrames * uint64_t(to) + uint64_t(from) / 2) / uint64_t(from));
}

std::vector<int16_t> Resample(const std::vector<int16_t>& in, int from, int to) {
  const uint64_t inFrames = in.size() / 2;
  if (from == to || inFrames == 0) return in;
  const uint64_t outFrames = ResampledFrames(inFrames, from, to);
  std::vector<int16_t> out(size_t(outFrames) * 2);
  for (uint64_t i = 0; i < outFrames; ++i) {
    const uint64_t exact = i * uint64_t(from);
    // From 22050 to 44100, output frame 3 gives exact = 66150, so a = 1 and frac = 22050: halfway
    // between source frames 1 and 2. Past the last source frame both a and b stay on it.
    const uint64_t a = std::min(exact / uint64_t(to), inFrames - 1);
    const uint64_t b = std::min(a + 1, inFrames - 1);
    const int64_t frac = int64_t(exact % uint64_t(to));
    for (int c = 0; c < 2; ++c) {
      const int64_t sa = in[a * 2 + c];
      const int64_t sb = in[b * 2 + c];
      out[i * 2 + c] = int16_t(sa + (sb - sa) * frac / to);
    }
  }
  return out;
}

std::vector<int16_t> ToMixFormat(Pcm&& pcm, int rate) {
  std::vector<int16_t> stereo;
  if (pcm.channels == 2) {
    stereo = std::move(pcm.samples);
  } else {
    stereo.resize(pcm.samples.size() * 2);
    for (size_t i = 0; i < pcm.samples.size(); ++i) stereo[i * 2] = stereo[i * 2 + 1] = pcm.samples[i];
  }
  if (pcm.rate == rate) return stereo;
  return Resample(stereo, pcm.rate, rate);
}

}  // namespace audio
