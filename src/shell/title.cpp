// The title screen: the backdrop darkening, the credits lines fading one after another,
// the start prompt, the best-ten table, the title music, and the start and sound keys.
#include "core/sounds.h"
#include "core/sprites.h"
#include "platform/platform.h"
#include "shell/main.h"
#include "shell/screen_setup.h"
#include "shell/title.h"

namespace {

constexpr int TITLE_LINE_BASE = 4000;  // line n is sprite 4000 + n
constexpr int TITLE_LINE_COUNT = 41;

void DrawTitleLine() {
  const int n = g.titleMessageIndex;
  if (n < 1 || n > TITLE_LINE_COUNT) return;
  const int w = MeasureSpriteWidth(TITLE_LINE_BASE + n);
  // Centres the line on x = 512: a sprite 300 wide starts at -150 + 512 = 362.
  const int x = RoundToInt(w * -0.5 + 512.0);
  BlitSpriteTinted(TITLE_LINE_BASE + n, x, g.titleMessageY, g.titleMessageAlpha, MakeRgb(128, 128, 128));
}

int TableColour() { return MakeRgb(g.titleTableColourR, g.titleTableColourG, g.titleTableColourB); }

void DrawTableInitials() {
  for (int i = 1; i <= 10; ++i) {
    // Rows are 15 apart below titleTableTopY: with the reset value 382, row 1 is at 397 and row 10
    // at 532.
    const int y = g.titleTableTopY + 15 * i;
    const Text& name = g.scoreNameText[i];
    for (int c = 1; c <= 3; ++c) {
      const Text ch = c == 1 ? LeftText(name, 1) : MidText(name, c, 1);
      // Only lower-case a to z have a match here; any other character leaves its 14-pixel column
      // blank.
      for (int letter = 0; letter < 26; ++letter) {
        if (TextEquals(ch, Text(1, char16_t(u'a' + letter)))) {
          BlitSpriteTinted(SPR_LETTER_FIRST + letter, g.titleTableTagX + 14 * (c - 1), y, 255, TableColour());
          break;
        }
      }
    }
  }
}

void DrawTableScores() {
  for (int i = 1; i <= 10; ++i) {
    const int y = g.titleTableTopY + 15 * i;
    const Text& value = g.scoreValueText[i];
    // Digits are placed from the left, so 950 fills the first three columns, at x = 535, 549 and
    // 563 after a reset.
    for (int k = 1; k <= 5; ++k) {
      const Text ch = MidText(value, k, 1);
      // A leading zero is never shown, so a score of 0 shows nothing.
      const char16_t lowest = k == 1 ? u'1' : u'0';
      for (char16_t d = lowest; d <= u'9'; ++d) {
        if (TextEquals(ch, Text(1, d))) {
          BlitSpriteTinted(SPR_DIGIT_FIRST + (d - u'0'), g.titleTableScoreX + 14 * (k - 1), y, 255, TableColour());
          break;
        }
      }
    }
  }
}

void StepTitleMusic() {
  // The flag makes this act once, with sound on or off. ResetGame and ToggleSound clear it to have
  // the music looked at again.
  if (g.titleMusicStarted != 0) return;
  if (g.soundOn == 1) {
    StartSound(SND_TITLE_MUSIC, SOUND_LOOP);
  } else if (SoundLoaded(SND_TITLE_MUSIC)) {
    HaltSound(SND_TITLE_MUSIC);
  }
  g.titleMusicStarted = 1;
}

// Hold, fade out, choose, fade in: one frame may pass through several phases.
void StepTitleLineFader() {
  // The counter goes on rising during the fades, so the phase test keeps the hold from being
  // restarted by it; only the end of the fade in sets it back to 0.
  if (g.titleFrameCounter == 560 && g.titleMessagePhase == 0) g.titleMessagePhase = 1;
  if (g.titleMessagePhase == 1) {
    // From 255 the fade takes 255 frames. The next frame finds 0, picks a new line and already
    // raises its alpha to 1, because the later phase tests run in the same call.
    if (g.titleMessageAlpha > 0) {
      g.titleMessageAlpha = uint8_t(g.titleMessageAlpha - 1);
    } else {
      g.titleMessagePhase = 2;
    }
  }
  if (g.titleMessagePhase == 2) {
    // The draw does not exclude the current line, so the same one may come back.
    g.titleMessageIndex = int8_t(RandomBetween(1, g.titleMessageCount));
    g.titleMessagePhase = 3;
  }
  if (g.titleMessagePhase == 3) {
    if (g.titleMessageAlpha < 255) {
      g.titleMessageAlpha = uint8_t(g.titleMessageAlpha + 1);
    } else {
      g.titleFrameCounter = 0;
      g.titleMessagePhase = 0;
    }
  }
  g.titleFrameCounter += 1;
}

bool StartKeyHeld() {
  return IsKeyDown(KEY_ENTER) || IsKeyDown(KEY_PAD_ENTER) || IsKeyDown(KEY_SPACE) ||
         IsKeyDown(KEY_RIGHT_CTRL) || IsKeyDown(KEY_LEFT_CTRL);
}

void ToggleSound() {
  if (g.soundOn == 1) {
    g.soundOn = 0;
    for (int s = 1; s <= 31; ++s)
      if (SoundLoaded(s)) HaltSound(s);
  } else {
    g.soundOn = 1;
    // Clearing the flag lets StepTitleMusic start the loop again on the next pass; switching off
    // needs no such step, as the music is halted right here.
    g.titleMusicStarted = 0;
  }
}

}  // namespace

Screen RunTitleScreen() {
  SetUpTitleScreen();
  return RunTitleLoop();
}

// Relies on the values SetUpTitleScreen has just reset. Each pass draws and presents first, then
// steps music and fader and reads the keys, so a change made by them shows on the next pass.
Screen RunTitleLoop() {
  for (;;) {
    if (PollWindowEvent() == EVENT_CLOSE_WINDOW) return SCREEN_EXIT;
    ClearBackBuffer(0);
    // Darkens by one a pass and stops at 150, which takes 105 passes from the reset value of 255.
    if (g.titleBackdropAlpha > 150) g.titleBackdropAlpha = uint8_t(g.titleBackdropAlpha - 1);
    BlitSpriteAlpha(SPR_TITLE_PICTURE, 0, 0, g.titleBackdropAlpha);
    DrawTitleLine();
    BlitSpriteTinted(SPR_PROMPT_START_GAME, 239, 605, 250, MakeRgb(169, 146, 4));
    BlitSpriteTinted(SPR_TABLE_HEADING, 351, 319, 220, MakeRgb(156, 1, 5));
    DrawTableInitials();
    DrawTableScores();
    PresentFrame();
    StepTitleMusic();
    StepTitleLineFader();
    PollKeyboard();
    if (StartKeyHeld()) {
      SleepMs(301);
      return SCREEN_PLAY;
    }
    if (IsKeyDown(KEY_M)) {
      // The wait keeps a short press from switching the sound back on the very next pass, since
      // the key would still be down.
      SleepMs(301);
      ToggleSound();
    }
  }
}
