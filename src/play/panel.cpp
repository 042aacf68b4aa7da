// The status panel in the bottom 160 rows, and the few indicators over the play area that
// share its logic. Drawing only reads the game; the pulses advance on unpaused passes.
#include "play/panel.h"

#include <cstdint>
#include <cstdlib>

#include "core/sprites.h"
#include "core/state.h"
#include "platform/platform.h"
#include "play/play_loop.h"

namespace {

constexpr int32_t kYellow = 65535;
constexpr int32_t kWhite = 16777215;

const Text kDigitTexts[10] = {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"};

// Draws text's digits right to left, digit d as sprite base + d at (x + step * p, y) for
// the p-th character; anything else (a minus sign) leaves its place empty.
void DrawDigitRow(const Text& text, int base, int32_t x, int step, int32_t y, int intensity) {
  for (int p = TextLength(text); p >= 1; --p) {
    const Text c = MidText(text, p, 1);
    for (int d = 0; d <= 9; ++d) {
      if (TextEquals(c, kDigitTexts[d])) {
        BlitSpriteTinted(base + d, x + step * p, y, intensity, kYellow);
        break;
      }
    }
  }
}

void DrawHeart() {
  if (g.heartAlive == 1) {
    const double p = g.heartPulse;
    BlitSpriteAlpha(SPR_HEART, RoundToInt(224 - 0.5 * p), RoundToInt(722.857142 - 0.7142857 * p), 253);
    ScaleSprite(SPR_HEART, RoundToInt(p), RoundToInt(0.25 * p + 33));
  } else {
    BlitSpriteAlpha(SPR_HEART, 200, 690, 253);
    ScaleSprite(SPR_HEART, 47, 42);
  }
}

// Each key has a fixed slot, whatever else is held.
void DrawKeyTally() {
  const int8_t keys[10] = {g.key22, g.key59,  g.key75,  g.key70,  g.key92,
                           g.key107, g.key142, g.key131, g.key161, g.key150};
  for (int k = 0; k < 10; ++k) {
    if (keys[k] == 1) BlitSpriteAlpha(SPR_KEY_TALLY, g.hudKeyIconX + k * g.hudKeyIconStep, 608, 255);
  }
}

int EnemyBarSprite() {
  if (g.roomGuardOn[g.currentRoom] != 1) return SPR_ENEMY_BAR_FIRST + 4;
  const int32_t e = g.roomGuardEnergy[g.currentRoom];
  if (e > 220) return SPR_ENEMY_BAR_FIRST + 3;
  if (e > 140) return SPR_ENEMY_BAR_FIRST + 2;
  if (e > 60) return SPR_ENEMY_BAR_FIRST + 1;
  if (e > 0) return SPR_ENEMY_BAR_FIRST;
  return SPR_ENEMY_BAR_FIRST + 4;
}

int32_t ScoreDigitsX(int length) {
  switch (length) {
    case 1: return 922;
    case 2: return 917;
    case 3: return 911;
    case 4: return 905;
    default: return 900;
  }
}

int32_t TimeDigitsX(int length) {
  if (length == 3) return 736;
  if (length == 2) return 742;
  return 748;
}

}  // namespace

void DrawPanelBase() {
  BlitSprite(SPR_HUD_PANEL, 0, 608);
  DrawHeart();
  DrawKeyTally();
  if (g.turboOn == 1) {
    BlitSpriteAlpha(SPR_TURBO_ATOM, 40, 648, 255);
    SetSpriteAngle(SPR_TURBO_ATOM, g.turboIconAngle, ANGLE_SET);
  } else if (g.roomStashOn[g.currentRoom] == 1 && g.nearStash == 1 && g.stashOpen == 0) {
    const int32_t s = g.searchHintSize;
    BlitSpriteAlpha(SPR_SEARCH_HINT, RoundToInt(90.5443 - 0.5443 * s), RoundToInt(690.5443 - 0.5443 * s), 254);
    ScaleSprite(SPR_SEARCH_HINT, s, s);
    BlitSpriteAlpha(SPR_LABEL_SEARCH, 29, 696, 200);
  }
}

// Centred on (231 + 49 k, 654) at every size; at size 0 the row is invisible.
void DrawFloppyTally() {
  const int s = g.floppyIconSize;
  ScaleSprite(SPR_FLOPPY_TALLY, s, s);
  for (int k = 1; k <= g.floppyCount; ++k) {
    BlitSpriteAlpha(SPR_FLOPPY_TALLY, RoundToInt(231 + 49 * k - 0.5 * s), RoundToInt(654 - 0.5 * s), 254);
  }
}

void DrawPanelCounters() {
  if (g.scorePopupAlpha > 0) {
    const int sign = g.scorePopupSign == 0 ? SPR_PLUS_SIGN : SPR_MINUS_SIGN;
    BlitSpriteTinted(sign, g.scorePopupX, g.scorePopupY + 4, g.scorePopupAlpha, kYellow);
    DrawDigitRow(g.scorePopupText, SPR_DIGIT_BIG_FIRST, g.scorePopupX, 31, g.scorePopupY, g.scorePopupAlpha);
  }
  // A hotspot prompt takes this corner whenever the icon is hidden.
  if (g.turboOn == 0 && g.shurikenHudVisible == 1) {
    BlitSpriteAlpha(SPR_SHURIKEN_HUD, 45, 650, 250);
    // With no shuriken left the icon stands still.
    if (g.shurikenCount > 0) SetSpriteAngle(SPR_SHURIKEN_HUD, g.shurikenHudAngle, ANGLE_SET);
    DrawDigitRow(g.shurikenText, SPR_DIGIT_FIRST, g.shurikenDigitsX, 12, g.shurikenDigitsY, 255);
  }
}

void DrawPanelNumbers() {
  BlitSpriteAlpha(SPR_HUD_SUN, 776, 637, g.dayAlpha);
  BlitSpriteAlpha(SPR_HUD_MOON, 718, 637, g.nightAlpha);

  g.scoreDigitsX = ScoreDigitsX(TextLength(g.scoreText));
  DrawDigitRow(g.scoreText, SPR_DIGIT_FIRST, g.scoreDigitsX, 12, g.scoreDigitsY, 255);
  g.timeDigitsX = TimeDigitsX(TextLength(g.timeText));
  DrawDigitRow(g.timeText, SPR_DIGIT_FIRST, g.timeDigitsX, 12, g.timeDigitsY, 255);

  if (g.turboOn == 1) BlitSpriteAlpha(SPR_TURBO_BOLT, 778, 697, g.turboBlinkAlpha);

  g.energyBarLength = static_cast<uint8_t>(RoundToInt(g.playerEnergy * 0.363333));
  const int segment = g.shieldActive == 1 ? SPR_ENERGY_SEGMENT_SHIELD : SPR_ENERGY_SEGMENT;
  for (int k = 1; k <= g.energyBarLength; ++k) BlitSpriteAlpha(segment, 291 + 3 * k, 701, 254);

  BlitSpriteAlpha(EnemyBarSprite(), 899, 640, 255);

  BlitSpriteAlpha(SPR_LABEL_ENEMY, 886, 655, 200);
  BlitSpriteAlpha(SPR_LABEL_POINTS, 887, 707, 200);
  BlitSpriteAlpha(SPR_LABEL_TIME, 729, 707, 200);

  if (g.soundOn == 0) BlitSpriteAlpha(SPR_SOUND_OFF, 10, 10, 252);
}

void DrawOverlays() {
  if (g.startBannerDone == 0) BlitSpriteAlpha(SPR_START_BANNER, 309, 51, g.startBannerAlpha);
  if (g.gameEnding == 1) BlitSpriteAlpha(SPR_DARK_SHEET, 0, 0, g.endFadeAlpha);
  if (g.paused == 1) BlitSpriteTinted(SPR_LABEL_PAUSE, 462, 220, 255, kWhite);
}

// The board shows at full strength for startBannerFrames passes, then fades out.
void UpdatePanelPulses() {
  if (g.startBannerDone != 0) return;
  ++startBannerTimer;
  if (startBannerTimer < g.startBannerFrames) return;
  if (g.startBannerAlpha > 0) {
    --g.startBannerAlpha;
  } else {
    g.startBannerDone = 1;
  }
}

// Runs turbo or not.
// As designed: the byte wraps, so from a new game's 0 falling the first step gives 250.
void BlinkTurbo() {
  if (g.turboBlinkFading == 0) {
    g.turboBlinkAlpha = static_cast<uint8_t>(g.turboBlinkAlpha + 6);
    if (g.turboBlinkAlpha >= 249) g.turboBlinkFading = 1;
  } else if (g.turboBlinkFading == 1) {
    g.turboBlinkAlpha = static_cast<uint8_t>(g.turboBlinkAlpha - 6);
    if (g.turboBlinkAlpha <= 6) g.turboBlinkFading = 0;
  }
}

void GrowFloppyIcon() {
  if (g.floppyIconGrowing == 1 && g.floppyIconSize < 48) ++g.floppyIconSize;
}

void TurnTurboIcon() {
  if (g.turboOn != 1) return;
  g.turboIconAngle += 2.0f;
  if (g.turboIconAngle >= 360.0f) g.turboIconAngle = 0.0f;
}

void TurnShurikenIcon() {
  if (g.shurikenHudVisible == 1) ++g.shurikenHudAngle;
}

void PulseSearchHint() {
  if (g.searchHintSize < 30) g.searchHintShrinking = 0;
  if (g.searchHintSize == 89) g.searchHintShrinking = 1;
  if (g.searchHintShrinking == 0) ++g.searchHintSize;
  else --g.searchHintSize;
}

// The pause between beats shortens as energy falls.
// As designed: heartPulse is never reset during a game: each beat starts where the last
// ended, a little under 44.
void BeatHeart() {
  if (g.heartAlive != 1) return;
  g.heartPeriod = RoundToInt(g.playerEnergy * 0.20689655 + 7.93103448);
  ++g.heartTick;
  if (g.heartTick < g.heartPeriod) return;
  if (g.heartPulse <= 44.0f) g.heartShrinking = 0;
  if (g.heartPulse >= 52.0f) g.heartShrinking = 1;
  if (g.heartShrinking == 0) {
    g.heartPulse += 0.8f;
  } else if (g.heartShrinking == 1) {
    g.heartPulse -= 1.0f;
    if (g.heartPulse <= 44.0f) {
      g.heartShrinking = 0;
      g.heartTick = 0;
    }
  }
}

// The pop-up shows the net change of the whole pass, first drawn one step below full.
void TrackScoreChange() {
  if (g.playerScore != g.scoreAtFrameStart) {
    const int64_t change = int64_t(g.playerScore) - int64_t(g.scoreAtFrameStart);
    g.scorePopupAlpha = 255;
    g.scorePopupText = FormatInt(std::llabs(change));
    g.scorePopupSign = change < 0 ? 1 : 0;
  }
  if (g.scorePopupAlpha > 0) --g.scorePopupAlpha;
}
