#include "shell/main.h"

#include "core/sounds.h"
#include "platform/platform.h"
#include "scores/scores.h"
#include "shell/reset.h"

namespace {

// The default best-ten table, row 1 the best.
const char16_t* const kDefaultTags[SCORE_TABLE] = {u"",    u"bvt", u"qel", u"dwo", u"hup", u"tyn",
                                                   u"gof", u"wex", u"pud", u"lij", u"yor"};

void FillDefaultScoreTable() {
  for (int i = 1; i <= 10; ++i) {
    g.scoreName[i] = kDefaultTags[i];
    g.scoreValue[i] = TruncateToInt(i * -50.0 + 600.0);
  }
}

}  // namespace

void StartRuntime() {
  ResetGlobalState();
  StartPlatform(PLATFORM_BASE);
  g.captionNumber = 451;
  // Every table lives inside the global state, allocated and zero-filled with it.
  FillDefaultScoreTable();
  g.surfaceWidth = 1024;
  g.surfaceHeight = 768;
  g.windowOpen = 0;
  g.soundOn = 1;
  StartPlatform(PLATFORM_MEDIA);
}

int Main() {
  StartRuntime();
  LoadSoundSet();
  ResetGame();
  LoadScoreTable();

  // Each screen runs until it hands over and names the next; screens never nest. A hand-over
  // to the title or to play starts from a new game, after the screen's own pause or save;
  // the one from play to the game-over screen keeps the game that just ended.
  Screen screen = SCREEN_TITLE;
  while (screen != SCREEN_EXIT) {
    switch (screen) {
      case SCREEN_TITLE:
        screen = RunTitleScreen();
        break;
      case SCREEN_PLAY:
        screen = RunPlayLoop();
        break;
      case SCREEN_GAME_OVER:
        screen = RunGameOverScreen();
        break;
      case SCREEN_EXIT:
        break;
    }
    if (screen == SCREEN_TITLE || screen == SCREEN_PLAY) ResetGame();
  }
  ReleaseRuntime();
  return 0;
}

void ReleaseRuntime() { StopPlatform(); }
