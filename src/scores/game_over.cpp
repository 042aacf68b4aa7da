// The game-over screen, for now only its way back: a leave key returns to the title.
#include "platform/platform.h"
#include "shell/main.h"
#include "shell/reset.h"

Screen RunGameOverScreen() {
  SetWindowCaption(0, u" Quorvel - Game Over");
  for (;;) {
    if (PollWindowEvent() == EVENT_CLOSE_WINDOW) return SCREEN_EXIT;
    ClearBackBuffer(0);
    PresentFrame();
    PollKeyboard();
    if (IsKeyDown(KEY_ESCAPE) || IsKeyDown(KEY_BACKSPACE) || IsKeyDown(KEY_ENTER) ||
        IsKeyDown(KEY_PAD_ENTER) || IsKeyDown(KEY_SPACE)) {
      SleepMs(240);
      ResetGame();
      return SCREEN_TITLE;
    }
  }
}
