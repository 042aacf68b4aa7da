// A scratch folder the game keeps its score file in, owned by the ordinary user a test may
// drop to, with the byte-level helpers the score-file tests share.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/state.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "scores/scores.h"

namespace score_test {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

inline std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void PutBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ScoreFolder : public ::testing::Test {
 protected:
  explicit ScoreFolder(std::string prefix) : prefix_(std::move(prefix)) {}

  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           (prefix_ + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The ordinary user must own the folder the game keeps its file in.
    if (::geteuid() == 0) ::chown(dir_.c_str(), kNobody, kNobody);
    harness::Configure({});
    harness::SetDataDirectory(dir_.string());
    ResetGlobalState();
    SetTable(u"abc", 900);
  }
  void TearDown() override {
    harness::Reset();
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
  }

  // Every row named `name`, scores falling from `top` by 10.
  static void SetTable(const Text& name, int32_t top) {
    for (int i = 1; i <= 10; ++i) {
      g.scoreName[i] = name;
      g.scoreValue[i] = top - 10 * i;
    }
  }
  static bool TableIs(const Text& name, int32_t top) {
    for (int i = 1; i <= 10; ++i)
      if (g.scoreName[i] != name || g.scoreValue[i] != top - 10 * i) return false;
    return true;
  }
  static bool AllErr() {
    for (int i = 1; i <= 10; ++i)
      if (g.scoreName[i] != u"err" || g.scoreValue[i] != 1000) return false;
    return true;
  }
  // A good file holding the table `name`/`top`, made by the game itself.
  static void SaveTable(const Text& name, int32_t top) {
    SetTable(name, top);
    SaveScoreTable();
  }
  // Reads the file as the game does at start-up; true when it held `name`/`top`.
  static bool ReadsAs(const Text& name, int32_t top) {
    SetTable(u"zzz", 5);
    LoadScoreTable();
    return TableIs(name, top);
  }

  fs::path File() const { return dir_ / "quorvel.dat"; }

  fs::path dir_;

 private:
  std::string prefix_;
};

}  // namespace score_test
