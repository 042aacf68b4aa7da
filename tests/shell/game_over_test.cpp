// The game-over screen driven pass by pass with scripted keys: leaving, initials entry,
// the new table row and the save, and what each pass shows on read-back pixels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/sprites.h"
#include "core/state.h"
#include "platform/gfx_fixtures.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "scores/scores.h"
#include "shell/main.h"
#include "shell/reset.h"

namespace fs = std::filesystem;

namespace {

// Runs the whole game-over loop in one call per visit, so keys, a window close and a present hook
// are scheduled by pass number before the call. Results are then read from the globals, the pass
// count, the sleep log and the score file. The base fixture builds a clean platform and folder,
// and Fresh repeats that between the cases of one test. The picture fixture adds solid sprites
// whose sizes encode which glyph they are, so the hook can read digits and letters back from
// pixels.
constexpr int64_t kForever = 1 << 30;
constexpr uint32_t kWhite = 0xFFFFFF;

using Table = std::vector<std::pair<Text, int32_t>>;

// Scores fall by 50 a row from 550 to 100, so 100 is the lowest score that gets in and 99 the
// highest that stays out.
const Table kDefaults = {{u"bvt", 550}, {u"qel", 500}, {u"dwo", 450}, {u"hup", 400}, {u"tyn", 350},
                         {u"gof", 300}, {u"wex", 250}, {u"pud", 200}, {u"lij", 150}, {u"yor", 100}};

// The colour is given without alpha, and the OR makes each pixel opaque.
void LoadSolid(int sprite, int w, int h, uint32_t rgb) {
  fixtures::Load(sprite, w, h, std::vector<uint32_t>(size_t(w) * h, rgb | 0xFF000000u), SPRITE_ALPHA);
}

uint32_t At(int x, int y) { return harness::BackBufferPixel(x, y); }

// Steps by (dx, dy) and stops at the first pixel that is not exactly kWhite, so the result is 0
// when the start pixel itself is another colour.
int WhiteRun(int x, int y, int dx, int dy) {
  int n = 0;
  while (At(x + n * dx, y + n * dy) == kWhite) ++n;
  return n;
}

class GameOver : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests running side by side out of each other's folders.
    dir_ = fs::temp_directory_path() /
           ("quorvel-game-over-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Fresh comes through here again within one test, so a score file saved by the case before
    // must go, or Saved() would be true from the start.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    harness::Configure({});
    harness::SetDataDirectory(dir_.string());
    ResetGlobalState();
    StartPlatform(PLATFORM_BASE);
    StartPlatform(PLATFORM_MEDIA);
    OpenGameWindow(0, 0, 0, 1024, 768, u" Quorvel 1.0", WINDOW_STANDARD_CENTRED);
    OpenScreenInWindow(GetNativeWindowHandle(0), 0, 0, 1024, 768, 1, 0, 0);
    g.soundOn = 1;
    SetTable(kDefaults);
    ResetGame();
  }
  void TearDown() override {
    harness::Reset();
    fs::remove_all(dir_);
  }

  // Needs ten rows: the vector counts from 0 and the game's table from 1.
  static void SetTable(const Table& rows) {
    for (int i = 1; i <= 10; ++i) {
      g.scoreName[i] = rows[size_t(i - 1)].first;
      g.scoreValue[i] = rows[size_t(i - 1)].second;
    }
  }
  static Table CurrentTable() {
    Table t;
    for (int i = 1; i <= 10; ++i) t.push_back({g.scoreName[i], g.scoreValue[i]});
    return t;
  }
  // The screen as the play loop hands over to it: a finished game's score.
  static Screen Run(int32_t score) {
    // Set here, after any Fresh, because SetUp resets the game's state.
    g.playerScore = score;
    return RunGameOverScreen();
  }
  // A new visit on a fresh platform: a window close stays latched for a run.
  void Fresh() {
    harness::Reset();
    // SetUp is virtual, so in GameOverPicture this also loads the glyph pictures again. Pictures
    // loaded by a test body are not covered and must be loaded again there.
    SetUp();
  }
  bool Saved() const { return fs::exists(dir_ / "quorvel.dat"); }
  static std::vector<int> Sleeps() { return harness::SleepLog(); }

  fs::path dir_;
};

// ---- leaving and entering ---------------------------------------------------------

TEST_F(GameOver, ALeaveKeyReturnsToTheTitleWhenTheScoreStaysOut) {
  for (int key : {KEY_ESCAPE, KEY_BACKSPACE, KEY_ENTER, KEY_PAD_ENTER, KEY_SPACE}) {
    SCOPED_TRACE(key);
    Fresh();
    // Any value other than 300 will do, so that the check for 300 below can only pass through the
    // reset.
    g.playerEnergy = 5;
    // A letter first does nothing; the leave key acts after the third pass.
    harness::HoldKey(KEY_A, 1, 3);
    // Down from pass 3 on, the key acts once the third pass has been shown, hence a pass count of
    // 3 and a single pause.
    harness::HoldKey(key, 3, kForever);
    EXPECT_EQ(Run(99), SCREEN_TITLE);
    ResetGame();  // the screen loop's, at every hand-over to the title
    EXPECT_EQ(harness::PassCount(), 3);
    EXPECT_EQ(Sleeps(), std::vector<int>{240});
    EXPECT_EQ(CurrentTable(), kDefaults);
    EXPECT_FALSE(Saved());
    EXPECT_EQ(g.playerEnergy, 300);  // the new game's reset ran
    EXPECT_EQ(harness::WindowCaption(), u" Quorvel - Game Over");
  }
}

// Space held on from play: it leaves after the first pass, or skips the first initial.
TEST_F(GameOver, AKeyHeldOnFromPlayActsAfterTheFirstPass) {
  // Pass 0 means the key is already down on entry. The screen still shows one pass before it acts
  // on it.
  harness::HoldKey(KEY_SPACE, 0, kForever);
  EXPECT_EQ(Run(50), SCREEN_TITLE);
  EXPECT_EQ(harness::PassCount(), 1);
  EXPECT_EQ(Sleeps(), std::vector<int>{240});

  Fresh();
  harness::HoldKey(KEY_SPACE, 0, kForever);
  EXPECT_EQ(Run(100), SCREEN_TITLE);  // equal to row 10: it qualifies
  // Three skips, the completed entry shown once, the pause, then the commit.
  EXPECT_EQ(harness::PassCount(), 4);
  EXPECT_EQ(Sleeps(), (std::vector<int>{199, 199, 199, 1302, 111}));
  EXPECT_TRUE(Saved());
  // Three skips add no characters, so the row is entered with an empty name but its full score.
  EXPECT_EQ(g.scoreName[10], u"");
  EXPECT_EQ(g.scoreValue[10], 100);
  EXPECT_EQ(harness::WindowCaption(), u" Saving score...");
}

TEST_F(GameOver, InitialsAreTakenOneKeyAPass) {
  // A key is down from pass `from` up to but not including `to`: {KEY_Z, 1, 2} acts once, and
  // {KEY_C, 1, 4} three times.
  struct Hold {
    int key;
    int64_t from, to;
  };
  struct Case {
    const char* what;
    std::vector<Hold> holds;
    const char16_t* name;
    std::vector<int> sleeps;
  };
  // One 199 for each initial typed or skipped, 1302 with the finished entry on show, and 111 at
  // the commit. Passes without a key add no pause, so the case with keys at 10, 20 and 30 has the
  // same list.
  const std::vector<int> threeThenCommit = {199, 199, 199, 1302, 111};
  // A skip uses up a place without leaving a gap in the name, so Z, skip, M gives "zm". A skip and
  // a letter in the same pass use two places: Space and Q at pass 1 leave one place, which
  // Backspace skips at pass 2.
  const Case cases[] = {
      {"A held", {{KEY_A, 0, kForever}}, u"aaa", threeThenCommit},
      {"A and B held: only the first letter acts", {{KEY_A, 0, kForever}, {KEY_B, 0, kForever}}, u"aaa",
       threeThenCommit},
      {"skip and letter in one pass",
       {{KEY_SPACE, 1, 2}, {KEY_Q, 1, 2}, {KEY_BACKSPACE, 2, 3}},
       u"q",
       threeThenCommit},
      {"letter, skip, letter", {{KEY_Z, 1, 2}, {KEY_ESCAPE, 2, 3}, {KEY_M, 3, 4}}, u"zm", threeThenCommit},
      {"other letters", {{KEY_P, 1, 2}, {KEY_O, 2, 3}, {KEY_X, 3, 4}}, u"pox", threeThenCommit},
      // Keys held through the pause after the third initial change nothing.
      {"keys on through the pause", {{KEY_C, 1, 4}, {KEY_ENTER, 4, kForever}, {KEY_D, 4, kForever}}, u"ccc",
       threeThenCommit},
      {"nothing held for a while", {{KEY_W, 10, 11}, {KEY_PAD_ENTER, 20, 21}, {KEY_Y, 30, kForever}}, u"wy",
       threeThenCommit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    for (const Hold& h : c.holds) harness::HoldKey(h.key, h.from, h.to);
    // 600 beats the top score of 550, so each entry is looked for in row 1.
    EXPECT_EQ(Run(600), SCREEN_TITLE);
    EXPECT_EQ(g.scoreName[1], Text(c.name));
    EXPECT_EQ(g.scoreValue[1], 600);
    EXPECT_EQ(Sleeps(), c.sleeps);
    EXPECT_TRUE(Saved());
  }
}

// Where a tie lands depends on the row. A score of 300 goes to row 7, below the tied row 6, while
// 150 takes row 9 itself and moves its old owner to row 10. In both cases the old row 10 drops
// out.
TEST_F(GameOver, NewRowGoesJustBelowEveryRowScoringAtLeastAsMuch) {
  // With ten equal rows a score of 1000 still passes through the initials and the save, but no row
  // gives way. One point more takes row 1 and pushes the others down.
  const Table errRows(10, {u"err", 1000});
  struct Case {
    const char* what;
    Table before;
    int32_t score;
    Table after;
  };
  const Case cases[] = {
      {"equal to row 10 only: replaces it",
       kDefaults,
       100,
       {{u"bvt", 550}, {u"qel", 500}, {u"dwo", 450}, {u"hup", 400}, {u"tyn", 350}, {u"gof", 300},
        {u"wex", 250}, {u"pud", 200}, {u"lij", 150}, {u"kkk", 100}}},
      {"equal to row 9: above row 9's old owner",
       kDefaults,
       150,
       {{u"bvt", 550}, {u"qel", 500}, {u"dwo", 450}, {u"hup", 400}, {u"tyn", 350}, {u"gof", 300},
        {u"wex", 250}, {u"pud", 200}, {u"kkk", 150}, {u"lij", 150}}},
      {"tie in the middle: below the tie",
       kDefaults,
       300,
       {{u"bvt", 550}, {u"qel", 500}, {u"dwo", 450}, {u"hup", 400}, {u"tyn", 350}, {u"gof", 300},
        {u"kkk", 300}, {u"wex", 250}, {u"pud", 200}, {u"lij", 150}}},
      {"between rows 1 and 2",
       kDefaults,
       501,
       {{u"bvt", 550}, {u"kkk", 501}, {u"qel", 500}, {u"dwo", 450}, {u"hup", 400}, {u"tyn", 350},
        {u"gof", 300}, {u"wex", 250}, {u"pud", 200}, {u"lij", 150}}},
      {"above row 1",
       kDefaults,
       551,
       {{u"kkk", 551}, {u"bvt", 550}, {u"qel", 500}, {u"dwo", 450}, {u"hup", 400}, {u"tyn", 350},
        {u"gof", 300}, {u"wex", 250}, {u"pud", 200}, {u"lij", 150}}},
      {"above 99999: entered as 99999",
       kDefaults,
       123456,
       {{u"kkk", 99999}, {u"bvt", 550}, {u"qel", 500}, {u"dwo", 450}, {u"hup", 400}, {u"tyn", 350},
        {u"gof", 300}, {u"wex", 250}, {u"pud", 200}, {u"lij", 150}}},
      {"ten equal rows and an equal score: nothing changes", errRows, 1000, errRows},
      {"ten equal rows beaten",
       errRows,
       1001,
       {{u"kkk", 1001}, {u"err", 1000}, {u"err", 1000}, {u"err", 1000}, {u"err", 1000}, {u"err", 1000},
        {u"err", 1000}, {u"err", 1000}, {u"err", 1000}, {u"err", 1000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    SetTable(c.before);
    harness::HoldKey(KEY_K, 0, kForever);
    EXPECT_EQ(Run(c.score), SCREEN_TITLE);
    EXPECT_EQ(CurrentTable(), c.after);
    // The file holds the table as it now stands, even when no row changed.
    EXPECT_TRUE(Saved());
    // Overwrites the table in memory first. None of the `after` tables equals kDefaults, so a
    // match after loading must have come from the file.
    SetTable(kDefaults);
    LoadScoreTable();
    EXPECT_EQ(CurrentTable(), c.after);
  }
}

TEST_F(GameOver, ClosingTheWindowEndsWithoutSaving) {
  // At once; after two initials; after the third, before the entry is shown complete.
  for (int64_t pass : {0, 2, 3}) {
    SCOPED_TRACE(pass);
    Fresh();
    // Held from the start, the key gives one initial after each of passes 1, 2 and 3, so the pass
    // of the close decides how far the entry has got.
    harness::HoldKey(KEY_A, 0, kForever);
    harness::CloseWindowAtPass(pass);
    EXPECT_EQ(Run(600), SCREEN_EXIT);
    EXPECT_EQ(harness::PassCount(), pass);
    // 600 would have taken row 1, so an unchanged table shows that initials already typed do not
    // reach it before the commit.
    EXPECT_EQ(CurrentTable(), kDefaults);
    EXPECT_FALSE(Saved());
  }
}

// ---- what a pass shows --------------------------------------------------------------

class GameOverPicture : public GameOver {
 protected:
  void SetUp() override {
    // The base comes first because pictures can be loaded only onto the screen it opens.
    GameOver::SetUp();
    // Digit d is 1 + d wide; letter k is 1 + k % 5 wide and 1 + k / 5 high.
    for (int d = 0; d <= 9; ++d) LoadSolid(SPR_DIGIT_FIRST + d, 1 + d, 11, 0x0000FF);
    // For example 'q', letter 16, is 2 wide and 4 high. The glyphs are loaded blue but looked for
    // in white, so they are found only if the screen draws them in white.
    for (int k = 0; k < 26; ++k) LoadSolid(SPR_LETTER_FIRST + k, 1 + k % 5, 1 + k / 5, 0x0000FF);
    LoadSolid(SPR_UNDERSCORE, 10, 2, 0x0000FF);
  }
  // Digits on the score row: (x, digit) for each white run.
  static std::vector<std::pair<int, int>> ScoreDigits() {
    std::vector<std::pair<int, int>> out;
    // Five rows down lies well inside the 11-high digits.
    const int y = g.finalScoreY + 5;
    // A digit starts where a white pixel follows one that is not white, and its run length less 1
    // is its value: 8 wide is a 7. Places are 12 apart and the widest digit is 10, so neighbouring
    // runs cannot merge.
    for (int x = 400; x < 600; ++x)
      if (At(x, y) == kWhite && At(x - 1, y) != kWhite) out.push_back({x, WhiteRun(x, y, 1, 0) - 1});
    return out;
  }
  // Which letter has its top-left corner at (x, initialsY): -1 for none.
  static int LetterAt(int x) {
    const int y = g.initialsY;
    // A corner needs white here and none to the left or above; otherwise the two runs would
    // measure only part of a letter.
    if (At(x, y) != kWhite || At(x - 1, y) == kWhite || At(x, y - 1) == kWhite) return -1;
    // Undoes the size code: 3 wide and 5 high gives 2 + 5 * 4 = 22, 'w'.
    return (WhiteRun(x, y, 1, 0) - 1) + 5 * (WhiteRun(x, y, 0, 1) - 1);
  }
  // Eight rows down is below the tallest letter, which has 6 rows, so a letter is not taken for an
  // underscore.
  static bool UnderscoreAt(int x) { return WhiteRun(x, g.initialsY + 8, 1, 0) == 10; }
};

TEST_F(GameOverPicture, FinalScoreIsCentredByItsDigitCount) {
  using Row = std::vector<std::pair<int, int>>;
  struct Case {
    int32_t score;
    Row digits;
  };
  // The first digit starts 6 further left for each digit added, from 501 with two to 483 with
  // five; a single digit sits at 506. A negative score shows as 0, and one above 99999 as 99999.
  const Case cases[] = {
      {7, {{506, 7}}},
      {42, {{501, 4}, {513, 2}}},
      {123, {{495, 1}, {507, 2}, {519, 3}}},
      {4567, {{489, 4}, {501, 5}, {513, 6}, {525, 7}}},
      {98765, {{483, 9}, {495, 8}, {507, 7}, {519, 6}, {531, 5}}},
      {-40, {{506, 0}}},
      {250000, {{483, 9}, {495, 9}, {507, 9}, {519, 9}, {531, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    Fresh();
    Row seen;
    harness::OnPresent([&](int64_t) { seen = ScoreDigits(); });
    // One pass past the current count, so a single picture is shown and then the loop ends.
    harness::CloseWindowAtPass(harness::PassCount() + 1);
    g.playerScore = c.score;
    EXPECT_EQ(RunGameOverScreen(), SCREEN_EXIT);
    EXPECT_EQ(seen, c.digits);
  }
}

TEST_F(GameOverPicture, InitialsFillTheirPlacesAndSkippedOnesStayEmpty) {
  LoadSolid(SPR_PROMPT_ENTER_INITIALS, 20, 5, 0x0000FF);
  LoadSolid(SPR_PROMPT_BACK_TO_MENU, 20, 5, 0x0000FF);
  struct Seen {
    int letters[3];
    bool underscores[3];
    bool enterPrompt, leavePrompt;
  };
  std::vector<Seen> seen;
  auto record = [&](int64_t) {
    Seen s{};
    for (int p = 0; p < 3; ++p) {
      // The three places are 14 apart, which leaves a gap after the 10-wide underscore.
      s.letters[p] = LetterAt(g.initialsX + 14 * p);
      s.underscores[p] = UnderscoreAt(g.initialsX + 14 * p);
    }
    // The backdrop is black at both points, so any colour at all means the prompt is there.
    s.enterPrompt = At(360, 473) != 0;
    s.leavePrompt = At(340, 605) != 0;
    seen.push_back(s);
  };
  harness::OnPresent(record);
  harness::HoldKey(KEY_Q, 1, 2);      // 'q' is letter 16
  harness::HoldKey(KEY_SPACE, 2, 3);  // position 2 skipped
  harness::HoldKey(KEY_W, 3, 4);      // 'w' is letter 22
  EXPECT_EQ(Run(400), SCREEN_TITLE);
  // One picture before any key and one after each of the three; a key taken after a pass shows in
  // the next.
  ASSERT_EQ(seen.size(), 4u);
  // The third row is the skip: its underscore goes although no letter appears, which tells a
  // skipped place from one still waiting.
  const Seen expected[4] = {
      {{-1, -1, -1}, {true, true, true}, true, false},
      {{16, -1, -1}, {false, true, true}, true, false},
      {{16, -1, -1}, {false, false, true}, true, false},
      {{16, -1, 22}, {false, false, false}, true, false},
  };
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    for (int p = 0; p < 3; ++p) {
      EXPECT_EQ(seen[i].letters[p], expected[i].letters[p]) << p;
      EXPECT_EQ(seen[i].underscores[p], expected[i].underscores[p]) << p;
    }
    EXPECT_EQ(seen[i].enterPrompt, expected[i].enterPrompt);
    EXPECT_EQ(seen[i].leavePrompt, expected[i].leavePrompt);
  }
  // 400 ties with row 4, so the entry lands in row 5.
  EXPECT_EQ(g.scoreName[5], u"qw");

  // Below row 10: the way back is offered, no initials.
  Fresh();
  // Fresh brought back only the glyphs. Without the prompts loaded again, the leave prompt could
  // not be seen.
  LoadSolid(SPR_PROMPT_ENTER_INITIALS, 20, 5, 0x0000FF);
  LoadSolid(SPR_PROMPT_BACK_TO_MENU, 20, 5, 0x0000FF);
  seen.clear();
  harness::OnPresent(record);
  harness::CloseWindowAtPass(1);
  EXPECT_EQ(Run(99), SCREEN_EXIT);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FALSE(seen[0].enterPrompt);
  EXPECT_TRUE(seen[0].leavePrompt);
  EXPECT_FALSE(seen[0].underscores[0]);
}

TEST_F(GameOverPicture, FigureRunsThrough30PicturesThreePassesEach) {
  for (int i = 0; i <= 30; ++i) LoadSolid(SPR_GAME_OVER_FIGURE_FIRST + i, i + 1, 5, kWhite);
  std::vector<int> shown;
  // Picture i is i + 1 wide, so the run at the figure's corner gives back the sprite number.
  harness::OnPresent([&](int64_t) { shown.push_back(SPR_GAME_OVER_FIGURE_FIRST - 1 + WhiteRun(672, 121, 1, 0)); });
  harness::CloseWindowAtPass(200);
  EXPECT_EQ(Run(0), SCREEN_EXIT);
  ASSERT_EQ(shown.size(), 200u);
  // Passes 0 to 2 show 6002, pass 3 shows 6003, passes 87 to 89 show 6031, and pass 90 starts
  // again at 6002. The 200 passes cover two full rounds and part of a third.
  for (size_t p = 0; p < shown.size(); ++p) ASSERT_EQ(shown[p], 6002 + int(p / 3) % 30) << p;

  // A value outside the pictures draws nothing and stays.
  Fresh();
  for (int i = 0; i <= 30; ++i) LoadSolid(SPR_GAME_OVER_FIGURE_FIRST + i, i + 1, 5, kWhite);
  g.gameOverFigureSprite = 6040;
  bool drawn = false;
  // The flag is never cleared, so the figure showing in a single one of the ten passes fails the
  // test.
  harness::OnPresent([&](int64_t) { drawn = drawn || At(672, 121) != 0; });
  harness::CloseWindowAtPass(10);
  EXPECT_EQ(Run(0), SCREEN_EXIT);
  EXPECT_FALSE(drawn);
  EXPECT_EQ(g.gameOverFigureSprite, 6040);
}

TEST_F(GameOverPicture, ACompletedGameShowsCongratulationsAndNoFigure) {
  for (int completed : {0, 1}) {
    SCOPED_TRACE(completed);
    Fresh();
    LoadSolid(SPR_GAME_OVER_BANNER, 30, 30, 0x00FF00);
    LoadSolid(SPR_CONGRATULATIONS_BANNER, 30, 30, 0xFF0000);
    LoadSolid(SPR_GAME_OVER_FIGURE_FIRST + 1, 30, 30, 0x0000FF);
    uint32_t banner = 0, congratulations = 0, figure = 0;
    harness::OnPresent([&](int64_t) {
      banner = At(220, 30);
      congratulations = At(115, 55);
      figure = At(680, 125);
    });
    harness::CloseWindowAtPass(harness::PassCount() + 1);
    // Both globals are set after Fresh, which resets the game's state, and before Run, which sets
    // only the score.
    g.gameCompleted = int8_t(completed);
    g.gameOverFigureSprite = SPR_GAME_OVER_FIGURE_FIRST + 1;
    EXPECT_EQ(Run(0), SCREEN_EXIT);
    // The banner and the figure go together, and the congratulations take the place of both.
    EXPECT_EQ(banner != 0, completed == 0);
    EXPECT_EQ(figure != 0, completed == 0);
    EXPECT_EQ(congratulations != 0, completed == 1);
  }
}

}  // namespace
