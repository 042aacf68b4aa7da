// quorvel-pace: runs the real game in a real window with the real clock and reports how
// evenly frames reach the display: present intervals (median, 99th percentile, worst) and
// passes per second, on the title screen and in play (walking through rooms).
//
//   quorvel-pace [--seconds S] [--busy N] [--title-only] [--xvfb] [--seed S]
//
// --xvfb starts a private Xvfb for the run (the default when DISPLAY is unset).
// --busy N keeps N processes spinning for the whole run, to see the pace on a loaded
// machine; they end with the run, and on their own a little after it in any case.
// Intervals that span a key-debounce pause or a screen hand-over are left out.
#include <SDL.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../bench/measure.h"
#include "core/state.h"
#include "platform/harness.h"
#include "shell/main.h"

namespace {

using Clock = std::chrono::steady_clock;

// The SDL_RenderPresent of every pass (index: passes before it), taken where it is called
// and where it returns; a pass's last present counts (the screen's opening shows one too).
struct PresentLog {
  std::vector<Clock::time_point> called, returned;
};
PresentLog presents;
std::string setup;  // video driver, renderer, its vsync flag and the display's refresh rate

}  // namespace

// Stands in front of SDL's own: the game's call lands here, we time it and pass it on.
extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Fn = void (*)(SDL_Renderer*);
  static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  if (setup.empty()) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    SDL_DisplayMode mode{};
    SDL_GetCurrentDisplayMode(0, &mode);
    const char* driver = SDL_GetCurrentVideoDriver();
    setup = std::string("video ") + (driver ? driver : "?") + ", renderer " + (info.name ? info.name : "?") +
            ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? " with vsync" : " without vsync") + ", display " +
            std::to_string(mode.refresh_rate) + " Hz";
  }
  const size_t pass = size_t(harness::PassCount());
  if (presents.called.size() <= pass) {
    presents.called.resize(pass + 1);
    presents.returned.resize(pass + 1);
  }
  presents.called[pass] = Clock::now();
  if (real != nullptr) real(renderer);
  presents.returned[pass] = Clock::now();
}

namespace {

struct Args {
  double seconds = 20;
  int busy = 0;
  bool titleOnly = false;
  bool xvfb = false;
  uint64_t seed = 1;
};

[[noreturn]] void Usage(int code) {
  std::fprintf(code == 0 ? stdout : stderr,
               "quorvel-pace: the game's present intervals and passes per second, real clock\n"
               "usage: quorvel-pace [--seconds S] [--busy N] [--title-only] [--xvfb] [--seed S]\n");
  std::exit(code);
}

Args Parse(int argc, char** argv) {
  Args a;
  for (int i = 1; i < argc; ++i) {
    const std::string opt = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) Usage(2);
      return argv[++i];
    };
    if (opt == "--seconds") {
      a.seconds = std::atof(value());
    } else if (opt == "--busy") {
      a.busy = std::atoi(value());
    } else if (opt == "--title-only") {
      a.titleOnly = true;
    } else if (opt == "--xvfb") {
      a.xvfb = true;
    } else if (opt == "--seed") {
      a.seed = std::strtoull(value(), nullptr, 10);
    } else if (opt == "--help" || opt == "-h") {
      Usage(0);
    } else {
      Usage(2);
    }
  }
  if (a.seconds <= 0 || a.busy < 0) Usage(2);
  if (std::getenv("DISPLAY") == nullptr) a.xvfb = true;
  return a;
}

// A private X server; its pid, or 0.
pid_t StartXvfb() {
  for (int display = 91; display < 140; ++display) {
    char socket[64], lock[64], name[16];
    std::snprintf(socket, sizeof socket, "/tmp/.X11-unix/X%d", display);
    std::snprintf(lock, sizeof lock, "/tmp/.X%d-lock", display);
    std::snprintf(name, sizeof name, ":%d", display);
    struct stat st{};
    if (stat(socket, &st) == 0 || stat(lock, &st) == 0) continue;
    const pid_t pid = fork();
    if (pid == 0) {
      execlp("Xvfb", "Xvfb", name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid < 0) return 0;
    for (int wait = 0; wait < 100; ++wait) {
      if (stat(socket, &st) == 0) {
        setenv("DISPLAY", name, 1);
        return pid;
      }
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) break;  // taken after all: try the next
      usleep(50000);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  return 0;
}

// An interval above one and a half periods of 60 Hz: a frame shown late.
constexpr double kLateMs = 25.0;

struct Figures {
  size_t n = 0;
  double p50 = 0, p99 = 0, max = 0, over = 0;  // ms; over: intervals above kLateMs
};

Figures Summarise(std::vector<double> ms) {
  Figures f;
  f.n = ms.size();
  if (ms.empty()) return f;
  f.p50 = measure::Percentile(ms, 0.5);
  f.p99 = measure::Percentile(ms, 0.99);
  f.max = measure::Percentile(ms, 1.0);
  f.over = double(std::count_if(ms.begin(), ms.end(), [](double v) { return v > kLateMs; }));
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const Args args = Parse(argc, argv);
  pid_t xvfb = 0;
  if (args.xvfb) {
    xvfb = StartXvfb();
    if (xvfb == 0) {
      std::fprintf(stderr, "quorvel-pace: cannot start Xvfb\n");
      return 2;
    }
  }
  setenv("SDL_VIDEODRIVER", "x11", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const measure::TempFolder dataDir("quorvel-pace");

  // Two seconds of title, then a game: run right, then left, through room after room.
  const int64_t titlePasses = args.titleOnly ? int64_t(args.seconds * 60) : 120;
  const int64_t total = titlePasses + (args.titleOnly ? 0 : int64_t(args.seconds * 60));
  harness::Reset();
  harness::Options options;
  options.headless = false;
  options.virtualClock = false;
  options.seed = args.seed;
  harness::Configure(options);
  if (dataDir.ok()) harness::SetDataDirectory(dataDir.path());
  if (!args.titleOnly) {
    harness::HoldKey(KEY_SPACE, titlePasses, titlePasses + 3);
    for (int64_t from = titlePasses + 30; from < total; from += 1200) {
      harness::HoldKey(KEY_RIGHT, from, from + 600);
      harness::HoldKey(KEY_LEFT, from + 600, from + 1200);
    }
  }
  harness::CloseWindowAtPass(total + 1);

  // A pass whose interval spans a pause (a debounce sleep, a hand-over) is not counted.
  std::vector<size_t> sleepsAt;  // SleepLog size at each present
  std::vector<Clock::time_point> passEnd;
  harness::OnPresent([&](int64_t) {
    passEnd.push_back(Clock::now());
    sleepsAt.push_back(harness::SleepLog().size());
  });
  const std::vector<pid_t> busy = measure::StartBusy(args.busy, unsigned(args.seconds + 10) + 30);
  Main();
  measure::StopBusy(busy);
  harness::Reset();
  if (xvfb != 0) {
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
  }

  // Presents 1 and 2 bracket the first measured interval; skip the first half second.
  std::vector<double> title[3], play[3];
  double titleSpan = 0, playSpan = 0;
  int64_t titleCount = 0, playCount = 0;
  const size_t count = std::min({presents.returned.size(), passEnd.size(), sleepsAt.size()});
  // A pass the pacer chose not to show (it ran too late) has no present: the interval
  // then runs from the last frame shown, as on the screen.
  const Clock::time_point none{};
  size_t lastShown = 0;
  int64_t titleSkipped = 0, playSkipped = 0;
  for (size_t i = 1; i < count; ++i) {
    const bool shown = presents.called[i] != none;
    const bool inPlay = int64_t(i) >= titlePasses + 5;
    if (sleepsAt[i] != sleepsAt[i - 1]) {
      if (shown) lastShown = i;  // a pause: the next interval starts here
      continue;
    }
    if (i < measure::kFirstMeasuredPass) {
      if (shown) lastShown = i;
      continue;
    }
    (inPlay ? playSpan : titleSpan) += std::chrono::duration<double>(passEnd[i] - passEnd[i - 1]).count();
    ++(inPlay ? playCount : titleCount);
    if (!shown) {
      ++(inPlay ? playSkipped : titleSkipped);
      continue;
    }
    if (lastShown > 0) {
      const double r = std::chrono::duration<double, std::milli>(presents.returned[i] - presents.returned[lastShown]).count();
      const double c = std::chrono::duration<double, std::milli>(presents.called[i] - presents.called[lastShown]).count();
      (inPlay ? play : title)[0].push_back(r);
      (inPlay ? play : title)[1].push_back(c);
      (inPlay ? play : title)[2].push_back(std::chrono::duration<double, std::milli>(presents.returned[i] - presents.called[i]).count());
    }
    lastShown = i;
  }
  std::printf("quorvel-pace: %s; %d busy processes; %zu presents\n", setup.c_str(), args.busy,
              presents.returned.size());
  auto report = [](const char* name, std::vector<double>* v, int64_t passes, double span, int64_t skipped) {
    if (v[0].empty()) return;
    const Figures r = Summarise(v[0]), c = Summarise(v[1]), d = Summarise(v[2]);
    std::printf("%-6s present intervals ms: p50 %.2f p99 %.2f max %.2f (>%.0f ms: %.0f of %zu); at the call: p50 %.2f p99 %.2f max %.2f; the present takes p50 %.2f p99 %.2f; passes/s %.2f, %lld not shown\n",
                name, r.p50, r.p99, r.max, kLateMs, r.over, r.n, c.p50, c.p99, c.max, d.p50, d.p99, span > 0 ? double(passes) / span : 0.0,
                static_cast<long long>(skipped));
  };
  report("title", title, titleCount, titleSpan, titleSkipped);
  report("play", play, playCount, playSpan, playSkipped);
  return 0;
}
