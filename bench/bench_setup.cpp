// The title screen's set-up over the real embedded pack: a repeated entry, a first entry,
// and a first entry that decodes every picture at once; with the peak memory of the
// process and the size of the game's executable.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "core/state.h"
#include "measure.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "shell/main.h"
#include "shell/screen_setup.h"

namespace {

void StartGame(bool eager) {
  harness::Configure({});
  harness::SetEagerDecode(eager);
  StartRuntime();
}

void StopGame() {
  StopPlatform();
  harness::Reset();
}

// The game's executable sits next to this one in the build folder.
double GameExecutableMb() {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return 0;
  std::string path(self, size_t(n));
  path = path.substr(0, path.rfind('/') + 1) + "quorvel";
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) return 0;
  return double(st.st_size) / (1024.0 * 1024.0);
}

void Report(benchmark::State& state) {
  state.counters["peak_rss_MB"] = measure::PeakResidentMb();
  state.counters["game_exe_MB"] = GameExecutableMb();
  state.counters["sprites"] = double(harness::SpritesInUse().size());
}

// Every entry after the first: the window stays, the screen and all sprites are remade.
void BM_TitleSetUpAgain(benchmark::State& state) {
  StartGame(false);
  SetUpTitleScreen();
  g.windowOpen = 1;
  for (auto _ : state) SetUpTitleScreen();
  Report(state);
  StopGame();
}
BENCHMARK(BM_TitleSetUpAgain)->Unit(benchmark::kMillisecond);

// The first entry of a run, pictures decoded when first drawn (the game's way).
void BM_TitleSetUpFirst(benchmark::State& state) {
  bool started = false;
  for (auto _ : state) {
    state.PauseTiming();
    if (started) StopGame();
    StartGame(false);
    started = true;
    state.ResumeTiming();
    SetUpTitleScreen();
  }
  Report(state);
  StopGame();
}
BENCHMARK(BM_TitleSetUpFirst)->Unit(benchmark::kMillisecond);

// The first entry with every one of the 915 pictures decoded during the set-up: the
// whole cost of the picture set at once.
void BM_TitleSetUpDecodeAll(benchmark::State& state) {
  bool started = false;
  for (auto _ : state) {
    state.PauseTiming();
    if (started) StopGame();
    StartGame(true);
    started = true;
    state.ResumeTiming();
    SetUpTitleScreen();
  }
  Report(state);
  StopGame();
}
BENCHMARK(BM_TitleSetUpDecodeAll)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
