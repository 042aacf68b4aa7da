// quorvel-autopilot: lets the autopilot play whole games headless, one seed per process, and
// reports for each: won or not, where it got stuck, passes, time left, score, energy lost
// and rooms visited.
//
//   quorvel-autopilot [--seeds A-B | --seed S]... [--jobs N] [--log] [--verbose]
//                     [--pass-limit N] [--record PREFIX] [--replay PREFIX]
//                     [--game-over-shot FILE]
//
// --record PREFIX writes PREFIX.keys (the keys of the game as a key script) and
// PREFIX.hashes (the state hash every 100 passes and the final score) for one seed: this is
// how the Replay test's files are made again after a change of behaviour:
//   quorvel-autopilot --seed 5 --record tests/autopilot/replay/seed-5
// --replay PREFIX plays PREFIX.keys instead and compares with PREFIX.hashes.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/harness.h"
#include "tools/autopilot/autopilot.h"

namespace {

[[noreturn]] void Usage(const char* why, int code = 2) {
  std::fprintf(code == 0 ? stdout : stderr,
               "quorvel-autopilot: %s\n"
               "usage: quorvel-autopilot [--seeds A-B | --seed S]... [--jobs N] [--log] [--verbose]\n"
               "                         [--pass-limit N] [--record PREFIX] [--replay PREFIX]\n"
               "                         [--game-over-shot FILE]\n",
               why);
  std::exit(code);
}

// A whole decimal number, or the usage and exit 2.
int64_t Number(const std::string& s, const char* what) {
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0' || errno == ERANGE) Usage(what);
  return v;
}

struct Args {
  std::vector<uint64_t> seeds;
  int jobs = 4;
  bool log = false;
  bool verbose = false;
  int64_t passLimit = 300000;
  std::string record, replay, shot;
};

int RunOne(uint64_t seed, const Args& a) {
  char dir[] = "/tmp/quorvel-autopilot-XXXXXX";
  if (mkdtemp(dir) == nullptr) return 3;
  harness::SetDataDirectory(dir);
  autopilot::Options o;
  o.seed = seed;
  o.verbose = a.verbose;
  o.passLimit = a.passLimit;
  o.gameOverShot = a.shot;
  std::vector<autopilot::KeyRun> keys;
  std::vector<std::pair<int64_t, uint64_t>> want;
  int wantScore = 0;
  int64_t wantPasses = 0;
  if (!a.replay.empty()) {
    if (!autopilot::ReadKeyScript(a.replay + ".keys", &keys) ||
        !autopilot::ReadHashes(a.replay + ".hashes", &want, &wantScore, &wantPasses)) {
      std::fprintf(stderr, "quorvel-autopilot: cannot read %s.keys or .hashes\n", a.replay.c_str());
      return 3;
    }
    o.replay = &keys;
  }
  const autopilot::Report r = autopilot::Run(o);
  std::string line = autopilot::Summary(seed, r);
  if (a.log)
    for (const std::string& l : r.log) std::printf("  seed %llu %s\n", static_cast<unsigned long long>(seed), l.c_str());
  int status = r.won ? 0 : 1;
  if (!a.replay.empty()) {
    size_t same = 0;
    for (size_t i = 0; i < want.size() && i < r.hashes.size() && want[i] == r.hashes[i]; ++i) ++same;
    const bool match = same == want.size() && r.hashes.size() == want.size() && r.score == wantScore &&
                       r.passes == wantPasses;
    char extra[200];
    std::snprintf(extra, sizeof extra, "; replay %s (%zu of %zu hashes agree)", match ? "matches" : "differs",
                  same, want.size());
    line += extra;
    status = match ? 0 : 1;
  }
  if (!a.record.empty()) {
    const std::string header = autopilot::Summary(seed, r);
    if (!autopilot::WriteKeyScript(a.record + ".keys", r.keys, header) ||
        !autopilot::WriteHashes(a.record + ".hashes", r, header)) {
      std::fprintf(stderr, "quorvel-autopilot: cannot write %s.keys or .hashes\n", a.record.c_str());
      status = 3;
    }
  }
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (ec) status = 3;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  if (argc == 1) Usage("name the seeds to play");
  for (int i = 1; i < argc; ++i) {
    const std::string opt = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(("missing value after " + opt).c_str());
      return argv[++i];
    };
    if (opt == "--help" || opt == "-h") {
      Usage("plays whole games headless and reports each", 0);
    } else if (opt == "--seed") {
      const int64_t seed = Number(value(), "bad --seed");
      if (seed < 0) Usage("bad --seed");
      a.seeds.push_back(uint64_t(seed));
    } else if (opt == "--seeds") {
      const std::string v = value();
      const size_t dash = v.find('-');
      if (dash == std::string::npos) Usage("--seeds wants A-B");
      const int64_t from = Number(v.substr(0, dash), "--seeds wants A-B");
      const int64_t to = Number(v.substr(dash + 1), "--seeds wants A-B");
      if (from < 0 || to < from) Usage("--seeds wants A-B, A at most B");
      for (int64_t s = from; s <= to; ++s) a.seeds.push_back(uint64_t(s));
    } else if (opt == "--jobs") {
      const int64_t jobs = Number(value(), "bad --jobs");
      if (jobs < 1 || jobs > 1024) Usage("--jobs wants 1 to 1024");
      a.jobs = int(jobs);
    } else if (opt == "--log") {
      a.log = true;
    } else if (opt == "--verbose") {
      a.verbose = true;
    } else if (opt == "--pass-limit") {
      a.passLimit = Number(value(), "bad --pass-limit");
      if (a.passLimit < 1) Usage("--pass-limit wants a positive number");
    } else if (opt == "--record") {
      a.record = value();
    } else if (opt == "--replay") {
      a.replay = value();
    } else if (opt == "--game-over-shot") {
      a.shot = value();
    } else {
      Usage(("unknown option " + opt).c_str());
    }
  }
  if (a.seeds.empty()) Usage("no seed given");
  if ((!a.record.empty() || !a.replay.empty() || !a.shot.empty()) && a.seeds.size() != 1)
    Usage("--record, --replay and --game-over-shot take one seed");
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  // One child process per seed: every game starts from a fresh program.
  int running = 0, failed = 0;
  size_t next = 0;
  while (next < a.seeds.size() || running > 0) {
    if (next < a.seeds.size() && running < a.jobs) {
      const uint64_t seed = a.seeds[next++];
      const pid_t pid = fork();
      if (pid == 0) std::_Exit(RunOne(seed, a));
      if (pid < 0) return 3;
      ++running;
      continue;
    }
    int status = 0;
    if (wait(&status) > 0) {
      --running;
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    }
  }
  std::printf(a.replay.empty() ? "%zu seeds, %d not won\n" : "%zu seeds, %d not replayed alike\n",
              a.seeds.size(), failed);
  return failed == 0 ? 0 : 1;
}
