/*
 * Saves score tables to a real file in a temporary folder, edits the bytes on disk, loads them
 * again and checks which table the global state ends up with. The tests reach the code through the
 * rows in `g`: they fill rows 1 to 10, call SaveScoreTable, overwrite the rows with other values,
 * call LoadScoreTable and compare. Three outcomes are told apart: the stored rows come back, every
 * row becomes "err" with 1000 because the file was refused, or the rows stay as they were because
 * there was nothing to read. Overwriting the rows before a load matters, since otherwise a load
 * that did nothing could pass.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "scores/score_file.h"
#include "scores/scores.h"

namespace fs = std::filesystem;

namespace {

class ScoreFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep test programs running at the same time out of each
    // other's folders.
    dir_ = fs::temp_directory_path() / ("quorvel-score-" + std::to_string(::getpid()) +
                                        "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id may have left, as some tests depend
    // on the file being absent.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    harness::Configure({});
    harness::SetDataDirectory(dir_.string());
    ResetGlobalState();
    SetDefaults();
  }
  void TearDown() override {
    harness::Reset();
    fs::remove_all(dir_);
  }

  // Rows are 1-based, so tags[0] is only a filler. Scores fall by 50 a row: 600 - 50 * 1 = 550 in
  // row 1, down to 100 in row 10.
  static void SetDefaults() {
    const char16_t* tags[] = {u"", u"bvt", u"qel", u"dwo", u"hup", u"tyn", u"gof", u"wex", u"pud", u"lij", u"yor"};
    for (int i = 1; i <= 10; ++i) {
      g.scoreName[i] = tags[i];
      g.scoreValue[i] = 600 - 50 * i;
    }
  }
  // `rows` must hold at least ten pairs; pair 0 goes to row 1.
  static void SetTable(const std::vector<std::pair<Text, int32_t>>& rows) {
    for (int i = 1; i <= 10; ++i) {
      g.scoreName[i] = rows[size_t(i - 1)].first;
      g.scoreValue[i] = rows[size_t(i - 1)].second;
    }
  }
  // Fills the rows with a marker: no table saved here has a score of -7, so finding it after a
  // load means that the load left the row alone.
  static void ClearTable() {
    for (int i = 1; i <= 10; ++i) {
      g.scoreName[i] = u"zzz";
      g.scoreValue[i] = -7;
    }
  }

  fs::path File() const { return dir_ / "quorvel.dat"; }
  // Splits on CR LF only, so a lone LF or CR stays inside its line. A closing CR LF adds no empty
  // line at the end, and a last line without one is still returned.
  std::vector<std::string> ReadLines() const {
    std::ifstream in(File(), std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < all.size()) {
      size_t end = all.find("\r\n", pos);
      if (end == std::string::npos) end = all.size();
      lines.push_back(all.substr(pos, end - pos));
      pos = end + 2;
    }
    return lines;
  }
  void WriteRaw(const std::string& bytes) const {
    std::ofstream out(File(), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  // The last line gets `end` too.
  void WriteLines(const std::vector<std::string>& lines, const std::string& end = "\r\n") const {
    std::string bytes;
    for (auto& l : lines) bytes += l + end;
    WriteRaw(bytes);
  }
  // True when the rows are those a refused file leaves. A good file that stores ten "err" rows of
  // 1000 gives the same answer.
  static bool AllErr() {
    for (int i = 1; i <= 10; ++i)
      if (g.scoreName[i] != u"err" || g.scoreValue[i] != 1000) return false;
    return true;
  }

  fs::path dir_;
};

TEST_F(ScoreFile, DefaultTableRoundTripsInFortyFourAsciiLines) {
  SaveScoreTable();
  auto lines = ReadLines();
  ASSERT_EQ(lines.size(), 44u);
  EXPECT_EQ(lines[0].size(), 40u);
  EXPECT_EQ(lines[42], "Hiscores");
  EXPECT_EQ(lines[43], "quorvel by TAMBLEWICK");
  // A first character from 1 to 9 rules out a minus sign, a leading zero and an empty line in the
  // 40 numeric lines.
  for (int n = 1; n <= 40; ++n) EXPECT_TRUE(lines[size_t(n)][0] >= '1' && lines[size_t(n)][0] <= '9') << n;

  ClearTable();
  harness::Configure({});
  harness::SetDataDirectory(dir_.string());
  LoadScoreTable();
  EXPECT_EQ(g.scoreName[1], u"bvt");
  EXPECT_EQ(g.scoreValue[1], 550);
  EXPECT_EQ(g.scoreName[10], u"yor");
  EXPECT_EQ(g.scoreValue[10], 100);
  EXPECT_EQ(harness::SleepLog().back(), 508);
}

// Empty names stand between full ones and in the last row, so a reader that skipped them would
// shift the later names or lose row 10.
TEST_F(ScoreFile, ShortAndEmptyNamesReadBackAsWritten) {
  SetTable({{u"ab", 900}, {u"", 800}, {u"c", 700}, {u"xyz", 600}, {u"", 500},
            {u"q", 400}, {u"mm", 300}, {u"", 200}, {u"k", 100}, {u"", 0}});
  SaveScoreTable();
  ClearTable();
  LoadScoreTable();
  EXPECT_EQ(g.scoreName[1], u"ab");
  EXPECT_EQ(g.scoreName[2], u"");
  EXPECT_EQ(g.scoreName[3], u"c");
  EXPECT_EQ(g.scoreName[4], u"xyz");
  EXPECT_EQ(g.scoreName[10], u"");
  EXPECT_EQ(g.scoreValue[10], 0);
  EXPECT_EQ(g.scoreValue[1], 900);
}

// Edits of a good file, and whether the reader must still accept it.
TEST_F(ScoreFile, TamperingIsRefusedUnlessItKeepsTheDecodedTable) {
  struct Case {
    const char* what;
    int line;  // 1-based
    std::string (*edit)(const std::string&);
    bool good;
  };
  // The first-digit edits turn 9 into 8 and raise other digits by one, so the line keeps its
  // length and still starts with 1 to 9. Adding 1 to a letter's value must be accepted, because
  // the decoded letter stays the same. Appending "0" makes a score line ten times larger while its
  // first digit stays.
  const Case cases[] = {
      {"first digit of a score line", 32, [](const std::string& s) { return std::string(1, s[0] == '9' ? '8' : char(s[0] + 1)) + s.substr(1); }, false},
      {"first digit of a letter's value", 2, [](const std::string& s) { return std::string(1, s[0] == '9' ? '8' : char(s[0] + 1)) + s.substr(1); }, false},
      {"less than the multiplier added", 2, [](const std::string& s) { return std::to_string(std::stoll(s) + 1); }, true},
      {"the title line", 43, [](const std::string&) { return std::string("Scores"); }, true},
      {"the signature", 44, [](const std::string&) { return std::string("quorvel by someone"); }, false},
      {"the check value", 42, [](const std::string& s) { return std::to_string(std::stoll(s) + 21); }, false},
      {"a score value changed with its first digit kept", 33, [](const std::string& s) { return s + "0"; }, false},
  };
  for (const Case& c : cases) {
    // The previous case left an edited file and other rows behind, so each case starts from a
    // newly saved default table.
    SetDefaults();
    SaveScoreTable();
    auto lines = ReadLines();
    ASSERT_EQ(lines.size(), 44u);
    std::string edited = c.edit(lines[size_t(c.line - 1)]);
    // An edit that changed nothing would make the case meaningless.
    ASSERT_NE(edited, lines[size_t(c.line - 1)]) << c.what;
    lines[size_t(c.line - 1)] = edited;
    WriteLines(lines);
    ClearTable();
    LoadScoreTable();
    if (c.good) {
      EXPECT_EQ(g.scoreName[1], u"bvt") << c.what;
      EXPECT_EQ(g.scoreValue[4], 400) << c.what;
    } else {
      EXPECT_TRUE(AllErr()) << c.what;
    }
  }
}

TEST_F(ScoreFile, LineEndsLfOrCrReadLikeCrLf) {
  SaveScoreTable();
  // Read once, before the first rewrite: ReadLines could not split the file after its line ends
  // become LF or CR.
  const auto lines = ReadLines();
  for (const char* end : {"\n", "\r"}) {
    WriteLines(lines, end);
    ClearTable();
    LoadScoreTable();
    EXPECT_EQ(g.scoreName[2], u"qel") << int(end[0]);
    EXPECT_EQ(g.scoreValue[2], 500) << int(end[0]);
  }
}

TEST_F(ScoreFile, MissingEmptyOrBlankFirstLineLeavesTheTable) {
  ClearTable();
  LoadScoreTable();  // no file
  EXPECT_EQ(g.scoreName[1], u"zzz");
  EXPECT_TRUE(fs::exists(File()));  // the open creates an empty file

  SetDefaults();
  SaveScoreTable();
  auto lines = ReadLines();
  // A blank first line counts as no table at all, so the rows stay untouched instead of turning
  // into "err" rows, even though the other 43 lines are intact.
  lines[0] = "";
  WriteLines(lines);
  ClearTable();
  LoadScoreTable();
  EXPECT_EQ(g.scoreName[1], u"zzz");
  EXPECT_EQ(g.scoreValue[1], -7);
}

TEST_F(ScoreFile, ShortOrHostileFilesAreRefusedWithoutHarm) {
  WriteLines({"1234", "5", "6"});
  LoadScoreTable();
  EXPECT_TRUE(AllErr());

  // A large binary file: one endless first line and bytes of every value.
  std::string junk(8 << 20, '\0');
  // The values run through 1 to 251, so the junk holds no zero byte that could end a string early.
  for (size_t i = 0; i < junk.size(); ++i) junk[i] = char((i * 131 + 7) % 251 + 1);
  WriteRaw(junk);
  // Puts the default rows back, so that the "err" rows of the previous refusal cannot satisfy the
  // next check.
  SetDefaults();
  LoadScoreTable();
  EXPECT_TRUE(AllErr());

  // The lowest 64-bit integer on every line: it parses as a number, but negating it or subtracting
  // from it would overflow.
  WriteLines(std::vector<std::string>(44, "-9223372036854775808"));
  SetDefaults();
  LoadScoreTable();
  EXPECT_TRUE(AllErr());
}

TEST_F(ScoreFile, RefusedTableIsWrittenAndReadBackGood) {
  WriteLines({"garbage"});
  LoadScoreTable();
  ASSERT_TRUE(AllErr());
  SaveScoreTable();
  SetDefaults();
  LoadScoreTable();
  EXPECT_TRUE(AllErr());
  // The "err" rows would also appear if the file were refused again; the 44 lines show that the
  // save replaced the single garbage line with a full table.
  EXPECT_EQ(ReadLines().size(), 44u);
}

// The check value must not wrap for any table the game can hold, or the reader could
// not invert it.
TEST_F(ScoreFile, ExtremeTablesKeepTheCheckValueInRangeAndReadBack) {
  // High letters with the highest score tried, low letters with zero, no letters at all, and the
  // table that a refusal leaves.
  const std::vector<std::vector<std::pair<Text, int32_t>>> tables = {
      std::vector<std::pair<Text, int32_t>>(10, {u"zzz", 99999}),
      std::vector<std::pair<Text, int32_t>>(10, {u"aaa", 0}),
      std::vector<std::pair<Text, int32_t>>(10, {u"", 0}),
      std::vector<std::pair<Text, int32_t>>(10, {u"err", 1000}),
  };
  for (const auto& table : tables) {
    SetTable(table);
    // The largest sum the table's values can give, checked without wrapping.
    int64_t sum = 0;
    for (int i = 1; i <= 10; ++i) {
      for (int f = 1; f <= 3; ++f) {
        // A position past the end of the name counts as code 0 but still adds its offset. For an
        // empty name, all three positions add only their offsets.
        int64_t code = f <= int(table[size_t(i - 1)].first.size()) ? table[size_t(i - 1)].first[size_t(f - 1)] : 0;
        sum += code * SCORE_FIELD_FACTOR[f][i] + SCORE_FIELD_OFFSET[f][i];
      }
      sum += table[size_t(i - 1)].second;
    }
    // `sum` is 64 bits wide, so this product is exact. The range checks come before the comparison
    // with ScoreCheckValue, which takes a 32-bit sum: a result that wrapped there would differ
    // from `k`.
    const int64_t k = (sum * SCORE_CHECK_FACTOR + SCORE_CHECK_OFFSET) * SCORE_CHECK_SCALE;
    EXPECT_LE(k, INT32_MAX);
    EXPECT_GE(k, INT32_MIN);
    EXPECT_EQ(ScoreCheckValue(int32_t(sum)), k);

    SaveScoreTable();
    ClearTable();
    LoadScoreTable();
    for (int i = 1; i <= 10; ++i) {
      EXPECT_EQ(g.scoreName[i], table[size_t(i - 1)].first);
      EXPECT_EQ(g.scoreValue[i], table[size_t(i - 1)].second);
    }
  }
}

TEST_F(ScoreFile, SavingRewritesTheWholeFile) {
  // The old content is much longer than a table, so any of it remaining after the last line end
  // would be counted as a 45th line.
  WriteRaw(std::string(100000, 'x'));
  SaveScoreTable();
  EXPECT_EQ(ReadLines().size(), 44u);
}

}  // namespace
