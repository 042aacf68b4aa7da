// Several games at once on one score file, each starting, entering initials and saving at
// random moments, and, in one run, killed or stopped at random moments too. No run may lose
// an entry that its save stored, or show a start without the table while a good file is
// there. A few seconds in the suite; longer and with more games through the environment:
//   QUORVEL_STRESS_SECONDS=60 QUORVEL_STRESS_GAMES=4 QUORVEL_STRESS_AS_NOBODY=1
//   ./test_scores --gtest_filter='ScoreFileStress.*'
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "scores/scores.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && v[0] != '\0' ? std::atoi(v) : fallback;
}

using Clock = std::chrono::steady_clock;

struct Figures {
  long starts = 0, missed = 0, errRows = 0, saves = 0, failedSaves = 0;
};

struct Row {
  int32_t score;
  std::string name;
  bool operator<(const Row& o) const { return score > o.score; }
};

class ScoreFileStress : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quorvel-stress-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    asNobody_ = EnvInt("QUORVEL_STRESS_AS_NOBODY", 0) != 0 && ::geteuid() == 0;
    if (asNobody_) ::chown(dir_.c_str(), kNobody, kNobody);
    harness::Configure({});
    harness::SetDataDirectory(dir_.string());
    ResetGlobalState();
    for (int i = 1; i <= 10; ++i) {
      g.scoreName[i] = u"own";
      g.scoreValue[i] = 200 - 10 * i;
      first_.push_back({g.scoreValue[i], "own"});
    }
    SaveScoreTable();
    if (asNobody_) ::chown((dir_ / "quorvel.dat").c_str(), kNobody, kNobody);
  }
  void TearDown() override {
    harness::Reset();
    fs::remove_all(dir_);
  }

  // One game's run until `end`: starts (reading the table), entries that reach it, saves.
  // Each stored entry goes to `log`; its figures to `figures` at the end.
  void RunGame(int index, int firstK, Clock::time_point end, const fs::path& log, const fs::path& figures) const {
    if (asNobody_ && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      ::_exit(77);
    const int err = ::open((log.string() + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(err, 2);
    std::mt19937 random(unsigned(index) * 7919u + unsigned(::getpid()));
    Figures f;
    std::ofstream stored(log);
    const Text name = Text(u"g") + char16_t(u'a' + index % 26);
    const auto note = [&] {
      std::ofstream(figures) << f.starts << " " << f.missed << " " << f.errRows << " " << f.saves << " "
                             << f.failedSaves << "\n";
    };
    for (int k = firstK; Clock::now() < end; ++k) {
      ::usleep(useconds_t(random() % 60000));
      if (k == firstK || random() % 3 == 0) {
        for (int i = 1; i <= 10; ++i) {
          g.scoreName[i] = u"zzz";
          g.scoreValue[i] = 5;
        }
        LoadScoreTable();
        ++f.starts;
        if (g.scoreValue[1] == 5) ++f.missed;
        if (g.scoreName[1] == u"err") ++f.errRows;
      }
      // Rising scores, distinct in every game and between games, each a little off its
      // neighbours so that entries land on every row.
      const int32_t u = k * 4 + k * 3 % 4;
      if (u > 24999) continue;
      const int32_t score = u * 4 + index % 4;
      if (score < g.scoreValue[10]) continue;
      const int row = InsertScoreRow(name, score);
      g.scoreEntryRow = int8_t(row == 0 ? 11 : row);
      struct stat before {}, after {};
      ::fstat(2, &before);
      SaveScoreTable();
      ::fstat(2, &after);
      ++f.saves;
      if (after.st_size != before.st_size) {
        ++f.failedSaves;
      } else {
        stored << score << "\n" << std::flush;
      }
      note();
    }
    note();
    ::_exit(0);
  }

  // Runs `games` games for `seconds`; with `harm`, games are killed or stopped at random
  // moments (a killed one is followed by a new one). Adds up the games' figures and the
  // entries they stored.
  Figures Run(int games, int seconds, int firstK, bool harm, std::vector<Row>& entries) {
    const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
    struct Game {
      pid_t pid;
      int index;
    };
    std::vector<Game> running;
    int spawned = 0;
    const auto spawn = [&] {
      const int index = spawned++;
      std::fflush(stdout);
      const pid_t pid = ::fork();
      if (pid == 0) RunGame(index, firstK, end, Log(index), Log(index).string() + ".figures");
      running.push_back({pid, index});
    };
    for (int i = 0; i < games; ++i) spawn();
    // Meanwhile this process keeps starting, as one more game that never plays.
    Figures total;
    const auto startUntil = [&](Clock::time_point until) {
      while (Clock::now() < until) {
        for (int i = 1; i <= 10; ++i) {
          g.scoreName[i] = u"zzz";
          g.scoreValue[i] = 5;
        }
        LoadScoreTable();
        ++total.starts;
        if (g.scoreValue[1] == 5) ++total.missed;
        if (g.scoreName[1] == u"err") ++total.errRows;
      }
    };
    std::mt19937 random(12345);
    if (!harm) startUntil(end);
    while (harm && Clock::now() < end) {
      startUntil(Clock::now() + std::chrono::microseconds(50000 + random() % 250000));
      Game& victim = running[random() % running.size()];
      if (random() % 2 == 0) {
        ::kill(victim.pid, SIGKILL);
        ::waitpid(victim.pid, nullptr, 0);
        victim = running.back();
        running.pop_back();
        ++killed_;
        spawn();
      } else {
        ::kill(victim.pid, SIGSTOP);
        ::usleep(useconds_t(100000 + random() % 500000));
        ::kill(victim.pid, SIGCONT);
        ++stopped_;
      }
    }
    for (const Game& game : running) {
      int status = 0;
      ::waitpid(game.pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "game " << game.index;
    }
    for (int index = 0; index < spawned; ++index) {
      Figures f;
      std::ifstream(Log(index).string() + ".figures") >> f.starts >> f.missed >> f.errRows >> f.saves >> f.failedSaves;
      total.starts += f.starts, total.missed += f.missed, total.errRows += f.errRows;
      total.saves += f.saves, total.failedSaves += f.failedSaves;
      std::ifstream log(Log(index));
      const std::string name = std::string("g") + char('a' + index % 26);
      for (int32_t score; log >> score;) entries.push_back({score, name});
      for (const char* end : {"", ".err", ".figures"}) fs::remove(Log(index).string() + end);
    }
    return total;
  }

  fs::path Log(int index) const { return dir_.string() + "-game-" + std::to_string(index); }

  static std::vector<Row> FileTable() {
    LoadScoreTable();
    std::vector<Row> rows;
    for (int i = 1; i <= 10; ++i) rows.push_back({g.scoreValue[i], std::string(g.scoreName[i].begin(), g.scoreName[i].end())});
    return rows;
  }

  void Report(const char* what, const Figures& f, size_t entries) const {
    std::printf("%s: %ld starts, %ld without the table, %ld with err rows; %ld saves, %ld said they failed, %zu "
                "entries stored; %d killed, %d stopped\n",
                what, f.starts, f.missed, f.errRows, f.saves, f.failedSaves, entries, killed_, stopped_);
  }

  fs::path dir_;
  bool asNobody_ = false;
  std::vector<Row> first_;
  int killed_ = 0, stopped_ = 0;
};

// Every entry a save stored is in the table unless ten better ones are: the file ends as
// the best ten of the first table and every stored entry.
TEST_F(ScoreFileStress, GamesSavingAtRandomLoseNoEntry) {
  const int games = std::clamp(EnvInt("QUORVEL_STRESS_GAMES", 3), 2, 16);
  for (bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "rewritten in place" : "replaced through a temporary file");
    if (inPlace) fs::create_hard_link(dir_ / "quorvel.dat", dir_ / "second-name");
    std::vector<Row> entries;
    const Figures f = Run(games, EnvInt("QUORVEL_STRESS_SECONDS", 2), inPlace ? 3000 : 1, false, entries);
    Report(inPlace ? "in place" : "renamed", f, entries.size());
    EXPECT_EQ(f.missed, 0);
    EXPECT_EQ(f.errRows, 0);
    EXPECT_EQ(f.failedSaves, 0);
    std::vector<Row> want = first_;
    want.insert(want.end(), entries.begin(), entries.end());
    std::stable_sort(want.begin(), want.end());
    want.resize(10);
    first_ = want;
    const std::vector<Row> got = FileTable();
    for (size_t i = 0; i < 10; ++i) {
      EXPECT_EQ(got[i].score, want[i].score) << "row " << i + 1;
      EXPECT_EQ(got[i].name, want[i].name) << "row " << i + 1;
    }
  }
  EXPECT_EQ(fs::hard_link_count(dir_ / "quorvel.dat"), 2u);
}

// Games killed or stopped at any moment: every start still shows a whole table, and the
// next save leaves nothing of theirs behind.
TEST_F(ScoreFileStress, GamesKilledOrStoppedAtRandomLeaveWholeTables) {
  std::vector<Row> entries;
  const Figures f = Run(std::clamp(EnvInt("QUORVEL_STRESS_GAMES", 3), 2, 16),
                        EnvInt("QUORVEL_STRESS_SECONDS", 2), 1, true, entries);
  Report("killed and stopped", f, entries.size());
  EXPECT_EQ(f.missed, 0);
  EXPECT_EQ(f.errRows, 0);
  FileTable();
  EXPECT_NE(g.scoreName[1], u"err");
  SaveScoreTable();
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"quorvel.dat"});
}

}  // namespace
