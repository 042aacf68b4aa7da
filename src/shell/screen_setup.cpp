/*
 * Prepares the title screen and makes the game's sprites. SetUpTitleScreen depends on its order:
 * opening the screen frees the sprites, the painted glyphs must exist before the catalogue load
 * that skips them, and the world is built before ResetGame enters the start room. LoadSpriteSet
 * walks the load order and passes each catalogue entry to MakeSprite, SizeSprite or both.
 */
#include "shell/screen_setup.h"

#include "core/assets.h"
#include "core/catalogue.h"
#include "core/sounds.h"
#include "core/state.h"
#include "platform/platform.h"
#include "rooms/rooms.h"
#include "shell/reset.h"
#include "world/world.h"

void SetUpTitleScreen() {
  // The window is opened once per run and left where the user put it.
  if (g.windowOpen == 0) {
    OpenGameWindow(0, 0, 0, g.surfaceWidth, g.surfaceHeight, u" Quo_#" + FormatInt(g.captionNumber),
                   WINDOW_STANDARD_CENTRED);
  }
  SetWindowCaption(0, u" Quorvel 1.0");
  // Reopening the screen frees every sprite; all are made again below.
  OpenScreenInWindow(GetNativeWindowHandle(0), 0, 0, g.surfaceWidth, g.surfaceHeight, 1, 0, 0);
  CreateDigitSprites();
  BuildWorld();
  if (SoundLoaded(SND_GAME_MUSIC)) HaltSound(SND_GAME_MUSIC);
  for (int k = 1; k <= 10; ++k) {
    g.scoreValueText[k] = FormatInt(g.scoreValue[k]);
    g.scoreNameText[k] = g.scoreName[k];
  }
  LoadSpriteSet();
  // Has to follow BuildWorld, which leaves g.currentRoom on the last room it filled; the reset
  // sets it to START_ROOM.
  ResetGame();
  // The first room's pictures decode while the title runs.
  PrepareNextRooms();
}

void CreateDigitSprites() {
  for (const GlyphSpec& glyph : PaintedGlyphs()) {
    CreateBlankSprite(glyph.number, glyph.width, glyph.height);
    BeginSpritePainting(glyph.number);
    // Bit 5 of a row is its leftmost pixel: x = 0 tests 0x20 and x = 2 tests 0x08. Past x = 5 the
    // mask is 0 and nothing is painted.
    for (int y = 0; y < glyph.height; ++y)
      for (int x = 0; x < glyph.width; ++x)
        if (glyph.rows[y] & (0x20 >> x)) PaintPixel(x, y);
    EndSpritePainting();
  }
}

namespace {

void MakeSprite(const SpriteSpec& s) {
  if (s.painted) return;  // CreateDigitSprites made it
  if (s.copyOf != 0) {
    if (s.mode < 0) {
      CloneSprite(s.copyOf, s.number);
    } else {
      CloneSprite(s.copyOf, s.number, s.mode);
    }
    return;
  }
  AssetBlob picture = EmbeddedPicture(s.pictureOf != 0 ? s.pictureOf : s.number);
  if (picture.data == nullptr) return;
  LoadSpriteFromMemory(s.number, picture.data, picture.size, s.mode);
}

void SizeSprite(const SpriteSpec& s) {
  if (s.shownWidth > 0) ScaleSprite(s.number, s.shownWidth, s.shownHeight);
}

}  // namespace

void LoadSpriteSet() {
  for (const LoadStep& step : SpriteLoadOrder()) {
    for (int n = step.first; n <= step.last; ++n) {
      const SpriteSpec* s = FindSprite(n);
      if (s == nullptr) continue;
      // A kMake step only makes and a kSize step only scales; any other action does both, making
      // first because scaling needs the sprite.
      if (step.action != LoadAction::kSize) MakeSprite(*s);
      if (step.action != LoadAction::kMake) SizeSprite(*s);
    }
  }
}
