// The game-over screen: the final score, the banner and the running figure, and, for a
// score that reaches the best-ten table, up to three initials, the new row and the save.
#include "core/sprites.h"
#include "core/state.h"
#include "platform/platform.h"
#include "scores/scores.h"

namespace {

constexpr int32_t kBlack = 0;
constexpr int32_t kGrey = 128 + 256 * 128 + 65536 * 128;
constexpr int32_t kYellow = 255 + 256 * 255;
constexpr int32_t kWhite = 16777215;

// Leave the screen when the score stays out of the table, skip a position when it enters.
constexpr int kLeaveKeys[5] = {KEY_ESCAPE, KEY_BACKSPACE, KEY_ENTER, KEY_PAD_ENTER, KEY_SPACE};
// In alphabetical order: the first one held wins.
constexpr int kLetterKeys[26] = {KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I,
                                 KEY_J, KEY_K, KEY_L, KEY_M, KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R,
                                 KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};

const Text kDigitTexts[10] = {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"};

// What one visit to the screen keeps: positions done (4: complete) and the letters.
struct Entry {
  int state = 0;
  Text letter[4];
  int32_t x[4] = {};
};

bool AnyKeyOf(const int* keys, int count) {
  for (int i = 0; i < count; ++i)
    if (IsKeyDown(keys[i])) return true;
  return false;
}

// Right to left, centred on about x 500 whatever the number of digits.
void DrawFinalScore() {
  const int n = TextLength(g.scoreText);
  for (int p = n; p >= 1; --p) {
    const Text c = MidText(g.scoreText, p, 1);
    for (int d = 0; d <= 9; ++d) {
      if (TextEquals(c, kDigitTexts[d])) {
        BlitSpriteTinted(SPR_DIGIT_FIRST + d, RoundToInt(500.4 - 5.9 * n + 12.0 * p), g.finalScoreY, 255, kWhite);
        break;
      }
    }
  }
}

void DrawInitials(const Entry& e) {
  for (int pos = e.state + 1; pos <= 3 && e.state < 3; ++pos)
    BlitSpriteTinted(SPR_UNDERSCORE, e.x[pos], g.initialsY + 8, 255, kWhite);
  if (e.state < 1 || e.state > 3) return;
  for (int pos = 1; pos <= e.state; ++pos) {
    const Text& l = e.letter[pos];
    if (TextLength(l) != 1) continue;  // skipped: a gap
    BlitSpriteTinted(SPR_LETTER_FIRST + (FirstCharCode(l) - 'a'), e.x[pos], g.initialsY, 255, kWhite);
  }
}

void DrawScreen(const Entry& e, bool qualifies) {
  BlitSpriteAlpha(SPR_GAME_OVER_BACKDROP, 0, 0, 153);
  BlitSpriteTinted(SPR_LABEL_YOUR_SCORE, 420, 370, 255, kGrey);
  if (g.gameCompleted == 0) {
    BlitSpriteAlpha(SPR_GAME_OVER_BANNER, 213, 25, 253);
    const int32_t figure = g.gameOverFigureSprite;
    if (figure >= SPR_GAME_OVER_FIGURE_FIRST && figure <= SPR_GAME_OVER_FIGURE_FIRST + 30)
      BlitSpriteAlpha(figure, g.gameOverFigureX, g.gameOverFigureY, g.gameOverFigureAlpha);
  } else if (g.gameCompleted == 1) {
    BlitSpriteAlpha(SPR_CONGRATULATIONS_BANNER, 109, 51, 255);
  }
  DrawFinalScore();
  if (!qualifies) {
    BlitSpriteTinted(SPR_PROMPT_BACK_TO_MENU, 333, 603, 250, kYellow);
  } else {
    BlitSpriteTinted(SPR_PROMPT_ENTER_INITIALS, 357, 471, 255, kGrey);
    DrawInitials(e);
  }
}

// Pictures 6002 to 6031, three passes each; 6001 is never shown.
void AdvanceFigure() {
  ++g.gameOverFigureTicks;
  if (g.gameOverFigureTicks < 3) return;
  int32_t& s = g.gameOverFigureSprite;
  if (s == SPR_GAME_OVER_FIGURE_FIRST + 30) s = SPR_GAME_OVER_FIGURE_FIRST + 1;
  else if (s >= SPR_GAME_OVER_FIGURE_FIRST && s < SPR_GAME_OVER_FIGURE_FIRST + 30) ++s;
  g.gameOverFigureTicks = 0;
}

// Mend: the row of the entry just made is kept, so the save can add it to the table the
// file holds then.
void InsertScore(const Text& name) {
  const int row = InsertScoreRow(name, g.playerScore);
  g.scoreEntryRow = int8_t(row == 0 ? 11 : row);
}

}  // namespace

Screen RunGameOverScreen() {
  SetWindowCaption(0, u" Quorvel - Game Over");
  if (g.playerScore > 99999) g.playerScore = 99999;
  else if (g.playerScore < 0) g.playerScore = 0;
  g.scoreText = FormatInt(g.playerScore);
  Entry e;
  e.x[1] = g.initialsX;
  e.x[2] = g.initialsX + 14;
  e.x[3] = g.initialsX + 28;
  // As designed: gameOverFigureSprite is not reset here; it starts from the 6002 that the
  // new game before the play set.
  g.gameOverFigureX = 672;
  g.gameOverFigureY = 119;
  g.gameOverFigureTicks = 0;

  for (;;) {
    if (PollWindowEvent() == EVENT_CLOSE_WINDOW) return SCREEN_EXIT;
    const bool qualifies = g.playerScore >= g.scoreValue[10];
    ClearBackBuffer(kBlack);
    DrawScreen(e, qualifies);
    PresentFrame();
    AdvanceFigure();
    // The completed initials stay on screen for one pass, then a pause.
    if (e.state == 3) {
      e.state = 4;
      SleepMs(1302);
    }
    PollKeyboard();
    if (!qualifies) {
      if (AnyKeyOf(kLeaveKeys, 5)) {
        SleepMs(240);
        return SCREEN_TITLE;
      }
      continue;
    }
    if (e.state < 3 && AnyKeyOf(kLeaveKeys, 5)) {
      SleepMs(199);
      ++e.state;
    }
    for (int k = 0; k < 26; ++k) {
      if (!IsKeyDown(kLetterKeys[k])) continue;
      if (e.state <= 2) {
        e.letter[e.state + 1] = CharText('a' + k);
        SleepMs(199);
        ++e.state;
      }
      break;
    }
    if (e.state == 4) {
      InsertScore(e.letter[1] + e.letter[2] + e.letter[3]);
      SleepMs(111);
      SaveScoreTable();
      return SCREEN_TITLE;
    }
  }
}
