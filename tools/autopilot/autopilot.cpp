// The autopilot's driver: runs the program from Main, tells the three screens apart by the
// window caption, starts a game, lets the pilot play, enters initials on the game-over
// screen and closes the window back on the title screen. Every key goes through the
// harness's scripted keyboard, one pass at a time, and is recorded as runs.
#include "tools/autopilot/autopilot.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/sprites.h"
#include "core/state.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "shell/main.h"
#include "tools/autopilot/pilot.h"

namespace autopilot {

namespace {

// ---- the state hash ------------------------------------------------------------------------

struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  template <typename T>
  void Add(const T& v) {
    if constexpr (std::is_arithmetic_v<T>) {
      Bytes(&v, sizeof v);
    } else if constexpr (std::is_same_v<T, Text>) {
      // The length goes in first, so that two neighbouring texts "ab" and "c" are fed in
      // differently from "a" and "bc".
      const uint64_t n = v.size();
      Bytes(&n, sizeof n);
      Bytes(v.data(), v.size() * sizeof(char16_t));
    } else {
      for (const auto& e : v) Add(e);
    }
  }
};

enum class Screen { kTitle, kPlay, kGameOver, kSaving };

// Two captions must match exactly, leading space included, while play is known by a part of its
// caption. Any other caption counts as the title screen, so a reworded caption would be taken for
// it.
Screen ScreenOf(const std::u16string& caption) {
  if (caption == u" Quorvel - Game Over") return Screen::kGameOver;
  if (caption == u" Saving score...") return Screen::kSaving;
  if (caption.find(u"HiScore") != std::u16string::npos) return Screen::kPlay;
  return Screen::kTitle;
}

constexpr int kLetterKeys[26] = {KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I,
                                 KEY_J, KEY_K, KEY_L, KEY_M, KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R,
                                 KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};

// The share of the banner's opaque pixels that the back buffer shows unchanged.
double BannerShown() {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  if (!harness::SpritePixels(SPR_CONGRATULATIONS_BANNER, &w, &h, &px)) return 0.0;
  int opaque = 0, same = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t p = px[size_t(y) * size_t(w) + size_t(x)];
      // Pixels that are not fully opaque may be blended with what lies behind them, so they prove
      // nothing about the banner.
      if ((p >> 24) != 255) continue;
      ++opaque;
      if (harness::BackBufferPixel(109 + x, 51 + y) == (p & 0xFFFFFFu)) ++same;
    }
  }
  return opaque == 0 ? 0.0 : double(same) / double(opaque);
}

}  // namespace

// The included list expands to one Add for each FIELD entry. Its order is part of the result, so
// adding, removing or moving a field makes earlier hash files disagree.
uint64_t HashGameState() {
  Fnv f;
#define FIELD(name) f.Add(g.name);
#include "tools/autopilot/state_fields.inc"
#undef FIELD
  return f.h;
}

Report Run(const Options& o) {
  harness::Options ho;
  ho.seed = o.seed;
  ho.headless = true;
  ho.virtualClock = true;
  ho.drawPixels = o.drawPixels;
  harness::Configure(ho);
  // Nothing is drawn: decoding pictures ahead would be work for nobody.
  harness::SetDecodeAhead(o.drawPixels);

  Report rep;
  Pilot pilot(o.verbose);
  std::map<int, int64_t> down;  // key held since
  size_t replayNext = 0;
  std::vector<KeyRun> replayActive;
  bool sawPlay = false, sawOver = false, closing = false;
  int64_t overSince = -1, bannerPass = -1;
  int lettersTyped = 0;
  int64_t lastLetter = -10;
  int lastEnergy = -1;
  std::set<int> rooms;

  // The first reason wins: an end already set, such as "died", is kept, and later requests to
  // close do nothing.
  auto close = [&](int64_t pass, const std::string& why) {
    if (closing) return;
    closing = true;
    if (rep.end.empty()) rep.end = why;
    harness::CloseWindowAtPass(pass);
  };

  // Called for each presented pass while Main is running: it reads the state, chooses keys, then
  // scripts and records them. It refers to Run's local variables, so Main has to run to its end
  // inside Run.
  harness::OnPresent([&](int64_t pass) {
    const Screen screen = ScreenOf(harness::WindowCaption());
    std::vector<int> keys;

    if (screen == Screen::kPlay) {
      if (!sawPlay) sawPlay = true;
      ++rep.playPasses;
      rep.score = g.playerScore;
      rep.timeLeft = g.timeLeft;
      rep.floppies = g.floppyCount;
      // Adds up the drops and ignores the gains: 100, 80, 95, 90 gives 20 + 5 = 25. The start
      // value -1 means that no energy has been read yet.
      if (lastEnergy >= 0 && g.playerEnergy < lastEnergy) rep.energyLost += lastEnergy - g.playerEnergy;
      lastEnergy = g.playerEnergy;
      rooms.insert(g.currentRoom);
      if (g.currentRoom == 163 && g.houseFlashing == 1) rep.endingSeen = true;
    }
    if (screen == Screen::kGameOver && !sawOver) {
      sawOver = true;
      overSince = pass;
      rep.completed = g.gameCompleted == 1;
      rep.score = g.playerScore;
      if (rep.end.empty()) {
        // A completed game counts as won even when its time has run out, since that is tested
        // first. An end of "stuck" set during play is not replaced.
        rep.end = g.gameCompleted == 1 ? "won" : g.timeLeft < 1 ? "time" : "died";
        if (rep.end != "won") {
          rep.stuckRoom = g.currentRoom;
          rep.stuckGoal = pilot.Goal();
          rep.stuckPass = pass;
        }
      }
    }

    if (o.replay != nullptr) {
      // The runs have to be sorted by their start, because replayNext just moves forward and stops
      // at the first run that is not due. A run from 5 to 8 presses its key in passes 5, 6 and 7.
      const std::vector<KeyRun>& runs = *o.replay;
      while (replayNext < runs.size() && runs[replayNext].from <= pass) replayActive.push_back(runs[replayNext++]);
      std::vector<KeyRun> still;
      for (const KeyRun& r : replayActive) {
        if (r.to <= pass) continue;
        still.push_back(r);
        keys.push_back(r.code);
      }
      replayActive.swap(still);
    } else if (screen == Screen::kTitle && !sawPlay) {
      if (pass >= 20 && pass % 4 == 0) keys.push_back(KEY_ENTER);
    } else if (screen == Screen::kPlay) {
      keys = pilot.Decide(pass);
      // Without a finished goal or a change in floppies for more than stallLimit passes, Escape
      // replaces the pilot's keys. A running ending is left alone, since the pilot makes no
      // progress during it.
      if (pass - pilot.LastProgress() > o.stallLimit && g.gameEnding == 0) {
        rep.end = "stuck";
        rep.stuckRoom = g.currentRoom;
        rep.stuckGoal = pilot.Goal();
        rep.stuckPass = pass;
        keys = {KEY_ESCAPE};
      }
    } else if (screen == Screen::kGameOver) {
      const bool qualifies = g.playerScore >= g.scoreValue[10];
      // The wait keeps the driver's own keys away until the banner has been checked, 11 passes
      // into this screen.
      if (pass - overSince >= 30) {
        if (!qualifies) {
          if (pass % 4 == 0) keys.push_back(KEY_ENTER);
        } else if (lettersTyped < 3 && pass - lastLetter >= 2) {
          // Missing initials are filled with a, and anything but a lower-case letter is typed as
          // A: "p7" gives P, A, A.
          const char c = lettersTyped < int(o.initials.size()) ? o.initials[size_t(lettersTyped)] : 'a';
          keys.push_back(kLetterKeys[(c >= 'a' && c <= 'z') ? c - 'a' : 0]);
          lastLetter = pass;
          ++lettersTyped;
        }
      }
    }

    // The game-over screen drawn for real for one pass: the banner, and a picture if asked.
    if (screen == Screen::kGameOver) {
      // Drawing turned on now shows in the next pass: with overSince at 100 it is switched on at
      // 110, and the buffer is read and the setting restored at 111.
      if (pass == overSince + 10) {
        harness::SetDrawPixels(true);
        bannerPass = pass + 1;
      } else if (pass == bannerPass) {
        if (rep.completed) rep.completed = BannerShown() > 0.95;
        if (!o.gameOverShot.empty()) harness::SaveBackBufferPng(o.gameOverShot);
        harness::SetDrawPixels(o.drawPixels);
      }
    }

    // sawPlay keeps the title screen at the start from ending the run. A stuck run may close
    // without a game-over screen.
    if (sawPlay && screen == Screen::kTitle && (sawOver || rep.end == "stuck")) {
      // Back on the title screen: the table shows the new row if initials went in.
      if (!rep.initialsEntered && rep.end != "stuck") {
        for (int i = 1; i <= 10; ++i)
          if (g.scoreValue[i] == rep.score && g.scoreName[i].size() == 3) rep.initialsEntered = true;
      }
      close(pass, rep.end);
    }
    if (pass >= o.passLimit) close(pass, "limit");

    // The script is rebuilt in each pass and covers that pass alone, so a key not chosen again is
    // up in the next one.
    harness::ClearKeyScript();
    std::set<int> now(keys.begin(), keys.end());
    for (int k : now) harness::HoldKey(k, pass, pass + 1);
    // A key held before but not chosen now ends its run here: down since 40 and missing at 43, it
    // is recorded as 40 to 43, with 43 not included.
    for (auto it = down.begin(); it != down.end();) {
      if (!now.count(it->first)) {
        rep.keys.push_back({it->first, it->second, pass});
        it = down.erase(it);
      } else {
        ++it;
      }
    }
    for (int k : now)
      if (!down.count(k)) down[k] = pass;
    if (o.hashEvery > 0 && pass % o.hashEvery == 0) rep.hashes.emplace_back(pass, HashGameState());
    rep.passes = pass;
    if (o.onPass) o.onPass(pass);
  });

  Main();
  // Keys still down when Main returns get an end one past the last pass, so that the last pass
  // counts as held.
  for (const auto& [k, from] : down) rep.keys.push_back({k, from, rep.passes + 1});
  // Runs were recorded as keys came up, so a long hold stands after shorter ones that began later.
  // Replay needs them ordered by start.
  std::stable_sort(rep.keys.begin(), rep.keys.end(),
                   [](const KeyRun& a, const KeyRun& b) { return a.from < b.from; });
  harness::Reset();

  rep.roomsVisited = int(rooms.size());
  rep.log = pilot.Log();
  if (o.replay == nullptr) rep.energyLostBy = pilot.LossSummary();
  if (rep.end.empty()) rep.end = "closed";
  rep.won = rep.end == "won" && rep.completed && rep.endingSeen && rep.initialsEntered;
  return rep;
}

bool WriteKeyScript(const std::string& path, const std::vector<KeyRun>& keys, const std::string& header) {
  std::ofstream out(path);
  if (!out) return false;
  out << "# " << header << "\n# key from to: the key is held in passes from <= pass < to\n";
  for (const KeyRun& k : keys) out << k.code << ' ' << k.from << ' ' << k.to << '\n';
  return bool(out);
}

bool ReadKeyScript(const std::string& path, std::vector<KeyRun>* keys) {
  std::ifstream in(path);
  if (!in) return false;
  // The old contents go once the file is open. If a line is malformed, the runs read before it
  // stay in keys although the result is false.
  keys->clear();
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    KeyRun k{};
    if (!(s >> k.code >> k.from >> k.to)) return false;
    keys->push_back(k);
  }
  return true;
}

bool WriteHashes(const std::string& path, const Report& report, const std::string& header) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return false;
  std::fprintf(f, "# %s\n# pass hash; last line: final score passes\n", header.c_str());
  for (const auto& [pass, hash] : report.hashes)
    std::fprintf(f, "%lld %016llx\n", static_cast<long long>(pass), static_cast<unsigned long long>(hash));
  std::fprintf(f, "final %d %lld\n", report.score, static_cast<long long>(report.passes));
  // Closing writes out what is still buffered, so an error at that point also makes the result
  // false.
  return std::fclose(f) == 0;
}

bool ReadHashes(const std::string& path, std::vector<std::pair<int64_t, uint64_t>>* hashes,
                int* finalScore, int64_t* finalPasses) {
  std::ifstream in(path);
  if (!in) return false;
  hashes->clear();
  std::string line;
  bool final = false;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    if (line.rfind("final", 0) == 0) {
      std::string word;
      long long passes = 0;
      if (!(s >> word >> *finalScore >> passes)) return false;
      *finalPasses = passes;
      final = true;
      continue;
    }
    long long pass = 0;
    std::string hex;
    if (!(s >> pass >> hex)) return false;
    hashes->emplace_back(pass, std::stoull(hex, nullptr, 16));
  }
  // A file without its final line, such as one cut short, is reported as failed although its
  // hashes were filled in.
  return final;
}

namespace {

// "won" only for a game counted won; a completed one that misses the rest says what.
std::string End(const Report& r) {
  if (r.won || r.end != "won") return r.end;
  std::string missing;
  if (!r.completed) missing += ", not completed";
  if (!r.endingSeen) missing += ", ending not seen";
  if (!r.initialsEntered) missing += ", no initials";
  return "completed but not counted won" + missing;
}

}  // namespace

std::string Summary(uint64_t seed, const Report& r) {
  char line[512];
  std::snprintf(line, sizeof line,
                "seed %llu: %s, passes %lld (play %lld), score %d, time left %d, energy lost %d, "
                "rooms %d, floppies %d",
                static_cast<unsigned long long>(seed), End(r).c_str(),
                static_cast<long long>(r.passes), static_cast<long long>(r.playPasses), r.score,
                r.timeLeft, r.energyLost, r.roomsVisited, r.floppies);
  // Copied before the second snprintf reuses the buffer; text past 511 characters is cut off.
  std::string s = line;
  if (!r.energyLostBy.empty()) s += " (" + r.energyLostBy + ")";
  if (!r.won) {
    std::snprintf(line, sizeof line, "; stuck in room %d at pass %lld, goal: %s", r.stuckRoom,
                  static_cast<long long>(r.stuckPass), r.stuckGoal.c_str());
    s += line;
  }
  return s;
}

}  // namespace autopilot
