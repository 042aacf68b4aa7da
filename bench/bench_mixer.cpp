// Mixer cost: one second of output with eight voices playing at once.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/harness.h"
#include "platform/platform.h"

namespace {

// Builds a complete stereo 16-bit PCM WAV in memory: a 44-byte header, then noise that the same
// seed repeats exactly.
std::vector<uint8_t> NoiseWav(int rate, int frames, uint32_t seed) {
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
  auto put16 = [&b](uint32_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
  auto put32 = [&](uint32_t v) { put16(v & 0xFFFF); put16(v >> 16); };
  // Two channels of two bytes make 4 bytes a frame, so 1000 frames give 4000.
  const uint32_t data = uint32_t(frames) * 4;
  // The RIFF size leaves out its own first eight bytes: 44 - 8 = 36, plus the samples.
  put32(36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(16);
  put16(1);
  put16(2);
  put32(uint32_t(rate));
  put32(uint32_t(rate) * 4);
  put16(4);
  put16(16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put32(data);
  std::mt19937 random(seed);
  // Samples run from -10000 to 10000; put16 keeps the low 16 bits, which preserves the sign in
  // two's complement.
  for (int i = 0; i < frames * 2; ++i) put16(uint32_t(int32_t(random() % 20001) - 10000));
  return b;
}

void BM_MixOneSecondEightVoices(benchmark::State& state) {
  const int rate = harness::MixRate();
  for (int s = 1; s <= 8; ++s) {
    // Clips of different lengths so the voices wrap at different moments.
    const auto clip = NoiseWav(rate, rate / 3 + s * 1013, uint32_t(s));
    LoadSoundFromMemory(s, clip.data(), clip.size());
    SetSoundVolume(s, s % 2 == 0 ? 100 : 37);
    StartSound(s, SOUND_LOOP);
  }
  constexpr int kChunk = 1024;  // what the audio device asks for at a time
  std::vector<int16_t> out(kChunk * 2);
  for (auto _ : state) {
    for (int done = 0; done < rate; done += kChunk) {
      // The last request is cut to fit: at 44100, 43 full chunks leave 68 frames.
      harness::MixAudio(out.data(), std::min(kChunk, rate - done));
      benchmark::DoNotOptimize(out.data());
    }
    benchmark::ClobberMemory();
  }
  // Items are frames, so items per second divided by the rate gives the multiple of real time.
  state.SetItemsProcessed(state.iterations() * int64_t(rate));
  for (int s = 1; s <= 8; ++s) HaltSound(s);
}
BENCHMARK(BM_MixOneSecondEightVoices)->Unit(benchmark::kMicrosecond);

}  // namespace
