// The pace of passes with the real clock, headless (no display, so what is measured is the
// pacer itself): the title screen for three seconds after its first half second, quiet and
// with ten busy processes.
// Present intervals (median, 99th percentile, worst) and passes per second. The whole
// game in a real window under Xvfb is measured by tools/quorvel-pace.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/harness.h"
#include "shell/main.h"

namespace {

using Clock = std::chrono::steady_clock;

void Pace(benchmark::State& state, int busy) {
  constexpr int64_t kPasses = 210;
  std::vector<double> intervals;
  double passesPerSecond = 0;
  for (auto _ : state) {
    std::vector<pid_t> spinners;
    for (int i = 0; i < busy; ++i) {
      const pid_t pid = fork();
      if (pid == 0) {
        alarm(30);  // never outlives the benchmark by long
        volatile uint64_t x = 0;
        for (;;) x = x + 1;
      }
      if (pid > 0) spinners.push_back(pid);
    }
    harness::Reset();
    harness::Options options;
    options.virtualClock = false;
    harness::Configure(options);
    char tmpl[] = "/tmp/quorvel-bench-pace-XXXXXX";
    if (mkdtemp(tmpl) != nullptr) harness::SetDataDirectory(tmpl);
    std::vector<Clock::time_point> at;
    std::vector<size_t> sleeps;
    harness::OnPresent([&](int64_t) {
      at.push_back(Clock::now());
      sleeps.push_back(harness::SleepLog().size());
    });
    harness::CloseWindowAtPass(kPasses);
    Main();
    harness::Reset();
    for (pid_t p : spinners) kill(p, SIGKILL);
    for (pid_t p : spinners) waitpid(p, nullptr, 0);
    double span = 0;
    int64_t counted = 0;
    // The first half second (the title's entry, its pictures' first draws) is left out.
    for (size_t i = 31; i < at.size(); ++i) {
      if (sleeps[i] != sleeps[i - 1]) continue;
      const double ms = std::chrono::duration<double, std::milli>(at[i] - at[i - 1]).count();
      intervals.push_back(ms);
      span += ms;
      ++counted;
    }
    passesPerSecond = span > 0 ? double(counted) * 1000.0 / span : 0;
  }
  std::sort(intervals.begin(), intervals.end());
  if (!intervals.empty()) {
    auto q = [&](double f) { return intervals[std::min(intervals.size() - 1, size_t(f * double(intervals.size() - 1) + 0.5))]; };
    state.counters["p50_ms"] = q(0.5);
    state.counters["p99_ms"] = q(0.99);
    state.counters["max_ms"] = intervals.back();
  }
  state.counters["passes_per_s"] = passesPerSecond;
}

void BM_PaceRealClockQuiet(benchmark::State& state) { Pace(state, 0); }
BENCHMARK(BM_PaceRealClockQuiet)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
void BM_PaceRealClockTenBusy(benchmark::State& state) { Pace(state, 10); }
BENCHMARK(BM_PaceRealClockTenBusy)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
