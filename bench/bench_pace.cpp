// The pace of passes with the real clock, headless (no display, so what is measured is the
// pacer itself): the title screen for three seconds after its first half second, quiet and
// with ten busy processes.
// Present intervals (median, 99th percentile, worst) and passes per second. The whole
// game in a real window under Xvfb is measured by tools/quorvel-pace.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "measure.h"
#include "platform/harness.h"
#include "shell/main.h"

namespace {

using Clock = std::chrono::steady_clock;

void Pace(benchmark::State& state, int busy) {
  constexpr int64_t kPasses = 210;
  std::vector<double> intervals;
  double passesPerSecond = 0;
  for (auto _ : state) {
    // Never outlive the benchmark by long.
    const std::vector<pid_t> spinners = measure::StartBusy(busy, 30);
    harness::Reset();
    harness::Options options;
    options.virtualClock = false;
    harness::Configure(options);
    const measure::TempFolder dir("quorvel-bench-pace");
    if (dir.ok()) harness::SetDataDirectory(dir.path());
    std::vector<Clock::time_point> at;
    std::vector<size_t> sleeps;
    harness::OnPresent([&](int64_t) {
      at.push_back(Clock::now());
      sleeps.push_back(harness::SleepLog().size());
    });
    harness::CloseWindowAtPass(kPasses);
    Main();
    harness::Reset();
    measure::StopBusy(spinners);
    double span = 0;
    int64_t counted = 0;
    for (size_t i = measure::kFirstMeasuredPass; i < at.size(); ++i) {
      if (sleeps[i] != sleeps[i - 1]) continue;
      const double ms = std::chrono::duration<double, std::milli>(at[i] - at[i - 1]).count();
      intervals.push_back(ms);
      span += ms;
      ++counted;
    }
    passesPerSecond = span > 0 ? double(counted) * 1000.0 / span : 0;
  }
  if (!intervals.empty()) {
    state.counters["p50_ms"] = measure::Percentile(intervals, 0.5);
    state.counters["p99_ms"] = measure::Percentile(intervals, 0.99);
    state.counters["max_ms"] = measure::Percentile(intervals, 1.0);
  }
  state.counters["passes_per_s"] = passesPerSecond;
}

void BM_PaceRealClockQuiet(benchmark::State& state) { Pace(state, 0); }
BENCHMARK(BM_PaceRealClockQuiet)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
void BM_PaceRealClockTenBusy(benchmark::State& state) { Pace(state, 10); }
BENCHMARK(BM_PaceRealClockTenBusy)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
