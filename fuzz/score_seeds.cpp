// Writes a few score files with the game's own writer, as seeds for the score-file fuzzer.
// Usage: score_seeds FOLDER
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/state.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "scores/scores.h"

// The writer is linked without a window, so these two calls are given empty bodies.
void SetWindowCaption(int, const Text&) {}
void SleepMs(int) {}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: score_seeds FOLDER\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path out = argv[1];
  // A subfolder holds the writer's output, and creating it also creates FOLDER when that does not
  // exist yet.
  const fs::path work = out / ".writing";
  fs::create_directories(work);
  harness::SetDataDirectory(work.string());
  struct Table {
    const char* name;
    const char16_t* names[10];
    int32_t first, step;
  };
  const Table tables[] = {
      {"default", {u"bvt", u"qel", u"dwo", u"hup", u"tyn", u"gof", u"wex", u"pud", u"lij", u"yor"}, 550, 50},
      {"short-names", {u"a", u"", u"zz", u"abc", u"", u"q", u"mm", u"", u"k", u""}, 99999, 11111},
      {"refused", {u"err", u"err", u"err", u"err", u"err", u"err", u"err", u"err", u"err", u"err"}, 1000, 0},
      {"low", {u"zzz", u"aaa", u"mid", u"x", u"yy", u"zzz", u"aaa", u"b", u"c", u"d"}, 9, 1},
  };
  for (const Table& t : tables) {
    // Clears what the previous table left in the shared state, so that each seed depends on its
    // own row alone.
    ResetGlobalState();
    for (int i = 1; i <= 10; ++i) {
      g.scoreName[i] = t.names[i - 1];
      // Score slots count from 1 and the arrays from 0. For "short-names", slot 10 gets 99999 -
      // 11111 * 9 = 0.
      g.scoreValue[i] = t.first - t.step * (i - 1);
    }
    SaveScoreTable();
    // The save goes to quorvel.dat for each table, so it is copied out before the next one
    // replaces it. A second run overwrites the older seeds.
    fs::copy_file(work / "quorvel.dat", out / (std::string("seed-") + t.name), fs::copy_options::overwrite_existing);
  }
  fs::remove_all(work);
  return 0;
}
