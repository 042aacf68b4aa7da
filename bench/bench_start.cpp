// Start-up: the whole program from its first line to the first pass of the title screen
// (headless, virtual clock, so the 508 ms pause costs nothing), with the music tracks
// decoded as they play (the game's way) beside decoding both whole at start; and what the
// mixer costs on the audio thread when it decodes the music as it goes.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/assets.h"
#include "core/sounds.h"
#include "measure.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "shell/main.h"

namespace {

using measure::ProcessCpuMs;
using measure::ResidentMb;
using measure::ThreadCpuMs;

const std::string& DataDir() {
  static const measure::TempFolder dir("quorvel-bench");
  static const std::string path = dir.ok() ? dir.path() : "/tmp";
  return path;
}

// Main() up to its first title pass; the window is closed right after it.
void ColdStart(benchmark::State& state, bool wholeMusic) {
  double cpu = 0, threadCpu = 0, soundMb = 0, residentMb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    harness::Reset();
    harness::Configure({});
    harness::SetDataDirectory(DataDir());
    harness::SetWholeSoundDecode(wholeMusic);
    double cpuAtStart = 0, threadAtStart = 0;
    harness::OnPresent([&](int64_t pass) {
      if (pass != 1) return;
      cpu += ProcessCpuMs() - cpuAtStart;
      threadCpu += ThreadCpuMs() - threadAtStart;
      soundMb = double(harness::SoundBytes()) / (1024.0 * 1024.0);
      residentMb = ResidentMb();
    });
    harness::CloseWindowAtPass(1);
    cpuAtStart = ProcessCpuMs();
    threadAtStart = ThreadCpuMs();
    state.ResumeTiming();
    Main();  // returns once the close is seen, after the first pass
  }
  harness::Reset();
  state.counters["process_cpu_ms"] = cpu / double(state.iterations());
  state.counters["thread_cpu_ms"] = threadCpu / double(state.iterations());
  state.counters["sound_MB"] = soundMb;
  state.counters["resident_MB"] = residentMb;
}

void BM_ColdStartToTitle(benchmark::State& state) { ColdStart(state, false); }
BENCHMARK(BM_ColdStartToTitle)->Unit(benchmark::kMillisecond)->Iterations(10);

// The naive way beside it: both tracks decoded whole while the sounds load.
void BM_ColdStartToTitleMusicDecodedAtStart(benchmark::State& state) { ColdStart(state, true); }
BENCHMARK(BM_ColdStartToTitleMusicDecodedAtStart)->Unit(benchmark::kMillisecond)->Iterations(10);

// One device callback (1024 frames) of the title music, looping, time and again: mean
// and worst, the worst including the loop's seam where the decoder goes back to the start.
void MixMusic(benchmark::State& state, bool wholeMusic) {
  harness::Reset();
  harness::SetWholeSoundDecode(wholeMusic);
  const AssetBlob blob = EmbeddedSound(SND_TITLE_MUSIC);
  LoadSoundFromMemory(SND_TITLE_MUSIC, blob.data, blob.size);
  StartSound(SND_TITLE_MUSIC, SOUND_LOOP);
  std::vector<int16_t> out(1024 * 2);
  double worst = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    harness::MixAudio(out.data(), 1024);
    worst = std::max(worst, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["worst_us"] = worst;
  state.counters["sound_MB"] = double(harness::SoundBytes()) / (1024.0 * 1024.0);
  LoadSoundFromMemory(SND_TITLE_MUSIC, nullptr, 0);
  harness::Reset();
}

void BM_MixTitleMusicCallback(benchmark::State& state) { MixMusic(state, false); }
// Enough callbacks to pass the loop's seam a few times.
BENCHMARK(BM_MixTitleMusicCallback)->Unit(benchmark::kMicrosecond)->Iterations(20000);
void BM_MixTitleMusicCallbackDecodedAtStart(benchmark::State& state) { MixMusic(state, true); }
BENCHMARK(BM_MixTitleMusicCallbackDecodedAtStart)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace
