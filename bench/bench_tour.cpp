// A tour of every room, played in one process from the title screen: the player walks,
// punches, kicks and throws in each room, then goes on to a room next to it (an edge, a
// door, a gate or a helicopter's flight), so every visit is an entry the game can make.
// Reports the thread CPU between presents, for steady passes and a room's first passes
// apart, the busiest rooms, and the peak resident memory of the tour; once with pictures
// decoded ahead on worker threads (the game's way) and once decoded on their first draw.
//
// QUORVEL_TOUR_TRACE=1 prints each visit, the memory at start and end and every room's
// steady figures; QUORVEL_TOUR_ONLY=R goes back and forth between room R and a neighbour.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/state.h"
#include "measure.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "rooms/rooms.h"
#include "shell/main.h"

namespace {

constexpr int kEntryPasses = 4;  // a visit's first passes count as its entry
constexpr int kTitlePasses = 120;
constexpr int kBusiest[] = {7, 48, 44, 43, 150};

// The game's rooms one step from a room, lowest first.
std::vector<int> Neighbours(int room) {
  std::vector<int> v = NextRooms(room);
  std::sort(v.begin(), v.end());
  return v;
}

// A depth-first walk from the start room that takes only steps the game can make; from a
// room whose way on is done it goes back the shortest way there is. Rooms it cannot reach,
// or cannot leave, are reached by a jump, which no decoding ahead can foresee.
std::vector<int> TourOrder(int* jumps) {
  std::vector<std::vector<int>> next(ROOM_COUNT + 1);
  for (int r = 1; r <= ROOM_COUNT; ++r) next[size_t(r)] = Neighbours(r);
  const auto pathTo = [&](int from, int to) {
    std::vector<int> before(ROOM_COUNT + 1, 0);
    std::vector<int> queue = {from};
    before[size_t(from)] = from;
    for (size_t i = 0; i < queue.size() && before[size_t(to)] == 0; ++i) {
      for (int n : next[size_t(queue[i])]) {
        if (before[size_t(n)] == 0) {
          before[size_t(n)] = queue[i];
          queue.push_back(n);
        }
      }
    }
    std::vector<int> path;
    if (before[size_t(to)] == 0) return path;
    for (int r = to; r != from; r = before[size_t(r)]) path.push_back(r);
    std::reverse(path.begin(), path.end());
    return path;
  };
  std::vector<bool> seen(ROOM_COUNT + 1, false);
  std::vector<int> order;
  *jumps = 0;
  const auto go = [&](int to) {
    if (order.empty() || order.back() == to) {
      if (order.empty()) order.push_back(to);
      return;
    }
    const std::vector<int> path = pathTo(order.back(), to);
    if (path.empty()) {
      ++*jumps;
      order.push_back(to);
    } else {
      order.insert(order.end(), path.begin(), path.end());
    }
  };
  const auto walk = [&](auto&& self, int r) -> void {
    seen[size_t(r)] = true;
    go(r);
    for (int n : next[size_t(r)]) {
      if (seen[size_t(n)]) continue;
      self(self, n);
      go(r);
    }
  };
  walk(walk, START_ROOM);
  for (int r = 1; r <= ROOM_COUNT; ++r) {
    if (!seen[size_t(r)]) walk(walk, r);
  }
  return order;
}

struct Tour {
  int dwell = 60;  // passes in each room
  std::vector<int> order;
  size_t stop = 0;
  int jumps = 0;
  bool playing = false;
  int64_t arrivedAt = 0;
  double lastCpu = 0;
  bool jumped = false;  // the room was entered by a step the game cannot make
  std::vector<double> steady, entry, jumpEntry;
  struct Hitch {
    double ms;
    int room, k;
    bool operator>(const Hitch& o) const { return ms > o.ms; }
  };
  std::vector<Hitch> worst;
  std::map<int, std::vector<double>> byRoom;
  double peakMb = 0;
};

// Keys of the visit's pass k: walk right, punch, kick, throw, low punch, walk back.
void HoldVisitKeys(int64_t pass, int k) {
  harness::ClearKeyScript();
  int key = 0;
  const int phase = k % 60;
  if (phase < 14) key = KEY_RIGHT;
  else if (phase < 22) key = KEY_SPACE;
  else if (phase < 30) key = KEY_UP;
  else if (phase < 34) key = KEY_LEFT_CTRL;
  else if (phase < 42) key = KEY_X;
  else if (phase < 56) key = KEY_LEFT;
  if (key != 0) harness::HoldKey(key, pass, pass + 1);
}

void OnPass(Tour& t, int64_t pass) {
  const double now = measure::ThreadCpuMs();
  const double ms = now - t.lastCpu;
  t.lastCpu = now;
  if (!t.playing) {
    // The title: two seconds at the real pace, as a player sees it before starting a game;
    // then Enter, and wait for the play loop's caption.
    if (harness::WindowCaption().find(u"HiScore") == std::u16string::npos) {
      harness::ClearKeyScript();
      if (pass < kTitlePasses) {
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
      } else {
        harness::HoldKey(KEY_ENTER, pass, pass + 1);
      }
      return;
    }
    t.playing = true;
    t.order = TourOrder(&t.jumps);
    if (const char* only = std::getenv("QUORVEL_TOUR_ONLY")) {
      // One room and a neighbour, back and forth: for looking at a room under a profiler.
      const int r = std::atoi(only);
      t.order.clear();
      for (int i = 0; i < 20; ++i) {
        t.order.push_back(r);
        t.order.push_back(Neighbours(r).front());
      }
    }
    t.stop = 0;
    t.arrivedAt = pass;
    measure::ResetPeakResident();
    if (std::getenv("QUORVEL_TOUR_TRACE") != nullptr) {
      std::fprintf(stderr, "play starts: resident %.1f MB, decode cache %.1f MB\n",
                   measure::ResidentMb(), double(harness::DecodeCacheBytes()) / 1048576.0);
    }
    return;
  }
  const int k = int(pass - t.arrivedAt);  // 1: the pass that entered the room
  (k <= kEntryPasses ? (t.jumped ? t.jumpEntry : t.entry) : t.steady).push_back(ms);
  if (k <= kEntryPasses && !t.jumped) t.worst.push_back({ms, g.currentRoom, k});
  if (k > kEntryPasses) t.byRoom[g.currentRoom].push_back(ms);
  t.peakMb = std::max(t.peakMb, measure::ResidentMb());

  // Keep the run going: no death, no clock out, no finale ending.
  g.playerEnergy = 300;
  g.timeLeft = 999;
  if (g.houseX > 600) g.houseX = 0;
  HoldVisitKeys(pass, k);
  if (k < t.dwell || t.stop >= t.order.size()) return;
  if (std::getenv("QUORVEL_TOUR_TRACE") != nullptr) {
    timespec mono{};
    clock_gettime(CLOCK_MONOTONIC, &mono);
    std::fprintf(stderr, "visit %zu/%zu room %d pass %lld at %.6f\n", t.stop, t.order.size(),
                 int(g.currentRoom), static_cast<long long>(pass),
                 double(mono.tv_sec) + double(mono.tv_nsec) / 1e9);
  }
  if (std::getenv("QUORVEL_TOUR_TRACE") != nullptr && t.stop + 1 >= t.order.size()) {
    std::fprintf(stderr, "tour ends: resident %.1f MB, file-backed %.1f MB, decode cache %.1f MB\n",
                 measure::ResidentMb(), measure::StatusMb("RssFile"),
                 double(harness::DecodeCacheBytes()) / 1048576.0);
  }
  if (++t.stop >= t.order.size()) {
    harness::CloseWindowAtPass(pass + 1);
    return;
  }
  const std::vector<int> near = Neighbours(g.currentRoom);
  t.jumped = std::find(near.begin(), near.end(), t.order[t.stop]) == near.end();
  g.currentRoom = t.order[t.stop];
  g.roomJustEntered = 1;
  g.roomFadeAlpha = 0;
  g.playerX = 420;
  g.framesInRoom = 0;
  t.arrivedAt = pass;
}

void RunTour(benchmark::State& state, bool ahead) {
  const measure::TempFolder dir("quorvel-bench");
  if (!dir.ok()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  Tour t;
  t.dwell = int(state.range(0));
  for (auto _ : state) {
    t = Tour{};
    t.dwell = int(state.range(0));
    harness::Reset();
    harness::Configure({});
    harness::SetDataDirectory(dir.path());
    harness::SetDecodeAhead(ahead);
    harness::OnPresent([&t](int64_t pass) { OnPass(t, pass); });
    harness::CloseWindowAtPass(1000000);
    t.lastCpu = measure::ThreadCpuMs();
    Main();
    harness::Reset();
  }
  state.counters["steady_p50_ms"] = measure::Percentile(t.steady, 0.5);
  state.counters["steady_p99_ms"] = measure::Percentile(t.steady, 0.99);
  state.counters["entry_p99_ms"] = measure::Percentile(t.entry, 0.99);
  state.counters["entry_max_ms"] = measure::Percentile(t.entry, 1.0);
  state.counters["peak_rss_MB"] = std::max(t.peakMb, measure::PeakResidentMb());
  state.counters["visits"] = double(t.order.size());
  state.counters["jumps"] = t.jumps;
  state.counters["jump_entry_max_ms"] = measure::Percentile(t.jumpEntry, 1.0);
  std::vector<double> busy;
  std::string label;
  for (int r : kBusiest) {
    const std::vector<double>& v = t.byRoom[r];
    busy.insert(busy.end(), v.begin(), v.end());
    char part[64];
    std::snprintf(part, sizeof part, "%s%d:%.2f/%.2f", label.empty() ? "" : " ", r,
                  measure::Percentile(v, 0.5), measure::Percentile(v, 0.99));
    label += part;
  }
  state.counters["busy_p50_ms"] = measure::Percentile(busy, 0.5);
  state.counters["busy_p99_ms"] = measure::Percentile(busy, 0.99);
  state.SetLabel("busiest rooms median/p99 ms: " + label);
  if (std::getenv("QUORVEL_TOUR_TRACE") != nullptr) {
    for (auto& [room, v] : t.byRoom) {
      std::fprintf(stderr, "room %d steady median %.2f p99 %.2f\n", room, measure::Percentile(v, 0.5),
                   measure::Percentile(v, 0.99));
    }
  }
  // The worst entries, for a look at where a hitch comes from.
  std::sort(t.worst.begin(), t.worst.end(), std::greater<>());
  std::string worst;
  for (size_t i = 0; i < t.worst.size() && i < 6; ++i) {
    char part[48];
    std::snprintf(part, sizeof part, " room %d pass %d: %.1f ms;", t.worst[i].room,
                  t.worst[i].k, t.worst[i].ms);
    worst += part;
  }
  std::fprintf(stderr, "%s worst entry passes:%s\n", ahead ? "decoded ahead" : "decoded on first draw", worst.c_str());
}

void BM_Tour(benchmark::State& state) { RunTour(state, true); }
void BM_TourDecodeOnFirstDraw(benchmark::State& state) { RunTour(state, false); }

// A second a room, and a long tour where every room has faded in well before it is left.
BENCHMARK(BM_Tour)->Arg(60)->Arg(240)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_TourDecodeOnFirstDraw)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
