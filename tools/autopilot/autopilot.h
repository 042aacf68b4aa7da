// The autopilot: plays the real game from the title screen to the score table, watching the
// global state and pressing keys through the harness's scripted keyboard only. It never
// writes the game's state. Used by the Autopilot and Replay tests and by quorvel-autopilot.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace autopilot {

// A key held in every pass from <= pass < to, as harness::HoldKey reads it.
struct KeyRun {
  int code;
  int64_t from;
  int64_t to;
};

struct Options {
  uint64_t seed = 1;
  int64_t passLimit = 300000;  // close the window after this many passes
  int64_t stallLimit = 40000;  // give up when no step of the quest is done for this long
  std::string initials = "apl";
  int hashEvery = 100;  // passes between state hashes; 0: none
  bool drawPixels = false;
  // Replay: press exactly these keys instead of playing.
  const std::vector<KeyRun>* replay = nullptr;
  // Called after every pass with the pass number, once the pilot has chosen its keys.
  std::function<void(int64_t pass)> onPass;
  bool verbose = false;  // the pilot's steps on stderr
  std::string gameOverShot;  // a PNG of the game-over screen, when named
};

struct Report {
  bool won = false;              // ending played, initials entered and the row saved
  bool completed = false;        // the game-over screen showed the congratulations banner
  bool endingSeen = false;       // the finale set piece ran
  bool initialsEntered = false;
  std::string end;               // won, died, time, stuck, limit, closed
  int stuckRoom = 0;
  std::string stuckGoal;
  int64_t stuckPass = 0;
  int64_t passes = 0;            // every pass of the run, title and game over included
  int64_t playPasses = 0;
  int score = 0;                 // as the game-over screen showed it
  int timeLeft = 0;
  int energyLost = 0;
  std::string energyLostBy;      // the pilot's guess at the causes
  int roomsVisited = 0;
  int floppies = 0;
  std::vector<KeyRun> keys;      // every key held, in pass order of their start
  std::vector<std::pair<int64_t, uint64_t>> hashes;  // (pass, HashGameState) every hashEvery
  std::vector<std::string> log;  // the quest steps done, with their passes
};

// Runs one program from Main with the harness configured for the seed. The caller sets up
// where the score file goes (HOME, XDG_DATA_HOME or harness::SetDataDirectory).
Report Run(const Options& options);

// A hash of every field of the global game state.
uint64_t HashGameState();

// Key scripts: one "code from to" line per run, '#' starts a comment.
bool WriteKeyScript(const std::string& path, const std::vector<KeyRun>& keys, const std::string& header);
bool ReadKeyScript(const std::string& path, std::vector<KeyRun>* keys);
// Hash files: one "pass hash" line per hash (hash in hex), then "final score passes".
bool WriteHashes(const std::string& path, const Report& report, const std::string& header);
bool ReadHashes(const std::string& path, std::vector<std::pair<int64_t, uint64_t>>* hashes,
                int* finalScore, int64_t* finalPasses);

std::string Summary(uint64_t seed, const Report& report);

}  // namespace autopilot
