// The status panel: its pulses step by step, and its drawing on read-back pixels with small
// pictures of our own in place of the real ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/sprites.h"
#include "platform/gfx_fixtures.h"
#include "play/panel.h"
#include "play/play_loop.h"
#include "shell/game_fixture.h"
#include "shell/main.h"

namespace {

// Colours are written as a pixel reads back, with red in the lowest byte, then green, then blue:
// kYellow, 0x00FFFF, is full red plus full green.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uint32_t kCyan = 0xFFFF00;

// The pure colour a pixel is nearest to, so a draw at 250 or 254 still reads as its colour.
uint32_t Hue(uint32_t px) {
  // Each channel is judged alone: above 200 it becomes 0xFF, otherwise 0, and the top byte is
  // dropped. 0x00FAFE reads as kYellow. A half-faded pixel loses its shade here, so a test of
  // fading must read the raw pixel.
  uint32_t out = 0;
  for (int shift : {0, 8, 16})
    if (((px >> shift) & 0xFF) > 200) out |= 0xFFu << shift;
  return out;
}

// The colour is forced opaque, so whatever transparency shows on screen comes from the draw and
// not from the picture.
void LoadSolid(int sprite, int w, int h, uint32_t rgb) {
  fixtures::Load(sprite, w, h, std::vector<uint32_t>(size_t(w) * h, rgb | 0xFF000000u), SPRITE_ALPHA);
}

uint32_t At(int x, int y) { return Hue(harness::BackBufferPixel(x, y)); }

// Width of the run of `colour` starting at (x, y).
int RunAt(int x, int y, uint32_t colour) {
  // Gives 0 when the first pixel already differs. The loop ends only at another colour, so the
  // picture measured needs background to its right.
  int w = 0;
  while (At(x + w, y) == colour) ++w;
  return w;
}

class Panel : public play_test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // On a white ground, a pixel that reads kWhite means nothing was drawn there.
    ClearBackBuffer(int32_t(kWhite));
  }
};

// ---- pulses -------------------------------------------------------------------

TEST_F(Panel, TurboBoltSwingsFrom250To4AndBackIn82Passes) {
  std::vector<int> seen;
  // From 250 down to 4 is 246, or 41 steps of 6, so down and back takes 82 passes. 200 passes hold
  // two full swings and part of a third.
  for (int i = 0; i < 200; ++i) {
    BlinkTurbo();
    seen.push_back(g.turboBlinkAlpha);
  }
  EXPECT_EQ(seen[0], 250);  // 0 falling wraps
  EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), 4);
  EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 250);
  for (size_t i = 0; i + 82 < seen.size(); ++i) ASSERT_EQ(seen[i], seen[i + 82]) << i;
  // Holding every step to 6 also covers the turning points: neither end value is shown twice in a
  // row.
  for (size_t i = 1; i < seen.size(); ++i) ASSERT_EQ(std::abs(seen[i] - seen[i - 1]), 6) << i;
}

TEST_F(Panel, HeartPauseShortensWithEnergy) {
  // The expected pauses lie on a line from 8 at no energy to 70 at 300: 150 gives 8 + 31 = 39, and
  // 1 gives 8.2, which counts as 8.
  for (auto [energy, period] : {std::pair{300, 70}, {150, 39}, {1, 8}, {0, 8}}) {
    g.playerEnergy = energy;
    g.heartTick = 0;
    BeatHeart();
    EXPECT_EQ(g.heartPeriod, period) << energy;
  }
}

TEST_F(Panel, HeartBeatsEachFromWhereTheLastEnded) {
  g.playerEnergy = 300;
  std::vector<float> pulse;
  std::vector<int> beatStarts, beatEnds;
  for (int i = 1; i <= 600; ++i) {
    // BeatHeart changes all three values, so they are copied first; a start or an end is
    // recognised only by comparing before and after.
    const int8_t before = g.heartShrinking;
    const int32_t tick = g.heartTick;
    const float was = g.heartPulse;
    BeatHeart();
    // A beat starts on the call that brings the tick up to the period and also moves the pulse.
    // Starting from tick 0 with period 70, that is call 70.
    if (g.heartPulse != was && tick + 1 == g.heartPeriod) beatStarts.push_back(i);
    // A beat ends on the call that finds the heart shrinking and leaves the tick back at 0, where
    // the next pause begins.
    if (before == 1 && g.heartTick == 0) beatEnds.push_back(i);
    pulse.push_back(g.heartPulse);
  }
  // The first beat waits out the full pause from the new game's tick 0.
  ASSERT_FALSE(beatStarts.empty());
  EXPECT_EQ(beatStarts[0], 70);
  ASSERT_GE(beatEnds.size(), 3u);
  for (size_t b = 0; b < beatEnds.size(); ++b) {
    // Both the starting and the ending pass belong to the beat, hence the + 1.
    const int length = beatEnds[b] - beatStarts[b] + 1;
    EXPECT_GE(length, 17) << b;
    EXPECT_LE(length, 21) << b;
    // Passes count from 1 and the vector from 0, so pass n is at n - 1. With the lower bound of 43
    // checked below, each beat ends between 43 and 44, and the next one grows from there.
    EXPECT_LE(pulse[size_t(beatEnds[b] - 1)], 44.0f);
    // The 600 passes may run out during the pause after the last beat, so that one may have no
    // successor to measure against.
    if (b + 1 < beatStarts.size()) {
      EXPECT_EQ(beatStarts[b + 1] - beatEnds[b], 70) << b;
    }
  }
  EXPECT_GT(*std::min_element(pulse.begin(), pulse.end()), 43.0f);
  EXPECT_LT(*std::max_element(pulse.begin(), pulse.end()), 53.0f);

  // Once dead, the heart stands still.
  g.heartAlive = 0;
  const float still = g.heartPulse;
  const int32_t tick = g.heartTick;
  for (int i = 0; i < 100; ++i) BeatHeart();
  EXPECT_EQ(g.heartPulse, still);
  EXPECT_EQ(g.heartTick, tick);
}

TEST_F(Panel, SearchHintSwingsBetween29And89) {
  // 29 to 89 is 60 steps of 1, so a full swing takes 120 passes and 400 passes hold three of them.
  std::vector<int> seen;
  for (int i = 0; i < 400; ++i) {
    PulseSearchHint();
    seen.push_back(g.searchHintSize);
  }
  EXPECT_EQ(seen[0], 31);
  EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), 29);
  EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 89);
  for (size_t i = 1; i < seen.size(); ++i) ASSERT_EQ(std::abs(seen[i] - seen[i - 1]), 1) << i;
}

// The board is drawn before the update, so a pass shows the value the last update left.
TEST_F(Panel, ControlsBoardHoldsFor880PassesThenFadesOut) {
  // The timer is not a member of g, so it is set here by hand to make the count begin at 0.
  startBannerTimer = 0;
  std::vector<int> shown;
  int doneAt = 0;
  for (int pass = 1; pass <= 1200 && doneAt == 0; ++pass) {
    shown.push_back(g.startBannerAlpha);
    UpdatePanelPulses();
    if (g.startBannerDone == 1) doneAt = pass;
  }
  for (int pass = 1; pass <= 880; ++pass) ASSERT_EQ(shown[size_t(pass - 1)], 255) << pass;
  // Index n is pass n + 1. The update of pass 880 takes the first step down, so pass 881 shows
  // 254, pass 1134 shows 1 and pass 1135 shows 0; the update of that same pass then marks the
  // board as done.
  EXPECT_EQ(shown[880], 254);
  EXPECT_EQ(shown[1133], 1);
  EXPECT_EQ(shown[1134], 0);
  EXPECT_EQ(doneAt, 1135);
  // Done is done: nothing moves any more.
  const int32_t timer = startBannerTimer;
  UpdatePanelPulses();
  EXPECT_EQ(startBannerTimer, timer);
}

TEST_F(Panel, IconsTurnAndGrowOnlyWhileTheirSwitchIsOn) {
  g.floppyIconSize = 0;
  g.floppyIconGrowing = 1;
  for (int i = 0; i < 47; ++i) GrowFloppyIcon();
  EXPECT_EQ(g.floppyIconSize, 47);
  // Ten more calls gain only one step, which shows the icon stops at 48.
  for (int i = 0; i < 10; ++i) GrowFloppyIcon();
  EXPECT_EQ(g.floppyIconSize, 48);
  // A size well under the limit, so that only the switch can be what holds it still.
  g.floppyIconSize = 5;
  g.floppyIconGrowing = 0;
  GrowFloppyIcon();
  EXPECT_EQ(g.floppyIconSize, 5);

  g.turboOn = 1;
  g.turboIconAngle = 356.0f;
  TurnTurboIcon();
  // The angle moves by 2 and wraps at the full circle: 356, 358, then 0 and not 360.
  EXPECT_EQ(g.turboIconAngle, 358.0f);
  TurnTurboIcon();
  EXPECT_EQ(g.turboIconAngle, 0.0f);
  g.turboOn = 0;
  TurnTurboIcon();
  EXPECT_EQ(g.turboIconAngle, 0.0f);

  g.shurikenHudAngle = 10;
  g.shurikenHudVisible = 1;
  TurnShurikenIcon();
  EXPECT_EQ(g.shurikenHudAngle, 11);
  g.shurikenHudVisible = 0;
  TurnShurikenIcon();
  EXPECT_EQ(g.shurikenHudAngle, 11);
}

// The amount is the difference between the score at the start of the pass and now, shown without
// its sign: 10 to -5 gives the text 15, with scorePopupSign 1 for a loss and 0 for a gain.
TEST_F(Panel, ScoreChangeShowsTheNetAmountOfThePass) {
  struct Case {
    int32_t start, end;
    const char16_t* text;
    int sign;
  };
  for (const Case& c : {Case{0, 150, u"150", 0}, Case{10, -5, u"15", 1},
                        // The clamp will take the gain back; the pop-up still shows it.
                        Case{99999, 101499, u"1500", 0}}) {
    // A leftover value from an earlier fade, so the check for 254 proves that a new change starts
    // the pop-up afresh.
    g.scorePopupAlpha = 17;
    g.scoreAtFrameStart = c.start;
    g.playerScore = c.end;
    TrackScoreChange();
    EXPECT_EQ(g.scorePopupAlpha, 254) << c.end;
    EXPECT_EQ(g.scorePopupText, Text(c.text)) << c.end;
    EXPECT_EQ(g.scorePopupSign, c.sign) << c.end;
  }
  // No change: the last pop-up fades on and stops at 0.
  g.scoreAtFrameStart = g.playerScore;
  // 300 passes are more than the fade from 254 needs, so the extra ones would show a value falling
  // below 0. The text stays after the fade.
  for (int i = 0; i < 300; ++i) TrackScoreChange();
  EXPECT_EQ(g.scorePopupAlpha, 0);
  EXPECT_EQ(g.scorePopupText, u"1500");
}

// ---- drawing ------------------------------------------------------------------

class PanelPicture : public Panel {
 protected:
  void SetUp() override {
    Panel::SetUp();
    // Digit d is 1 + d wide, so a run of yellow names the digit drawn.
    for (int d = 0; d <= 9; ++d) {
      // The digits are loaded red but looked for in yellow, so one is found only when the panel's
      // own tint has replaced the picture's colour.
      LoadSolid(SPR_DIGIT_FIRST + d, 1 + d, 11, kRed);
      LoadSolid(SPR_DIGIT_BIG_FIRST + d, 1 + d, 29, kRed);
    }
  }
  // Digits found on row y: each as (x, digit).
  static std::vector<std::pair<int, int>> DigitsOnRow(int y, int x0, int x1) {
    std::vector<std::pair<int, int>> out;
    for (int x = x0; x < x1; ++x) {
      // Only the left edge of a run counts: yellow here and not yellow one pixel before. The
      // widest digit, 9, is 10 pixels wide and small digits stand 12 apart, so neighbours never
      // merge into one run.
      if (At(x, y) != kYellow || At(x - 1, y) == kYellow) continue;
      out.push_back({x, RunAt(x, y, kYellow) - 1});
    }
    return out;
  }
};

TEST_F(PanelPicture, DigitRowsSitByTheirLength) {
  using Row = std::vector<std::pair<int, int>>;
  struct Case {
    const char16_t* score;
    const char16_t* time;
    Row scoreDigits, timeDigits;
  };
  // Digits step by 12. The time is centred, so each further digit moves its start 6 to the left:
  // 760, 754, 748. The minus counts as a character: "-3" starts at 929 like "47", which puts the 3
  // at 941.
  const Case cases[] = {
      {u"0", u"5", {{934, 0}}, {{760, 5}}},
      {u"99999", u"999", {{912, 9}, {924, 9}, {936, 9}, {948, 9}, {960, 9}}, {{748, 9}, {760, 9}, {772, 9}}},
      {u"47", u"10", {{929, 4}, {941, 7}}, {{754, 1}, {766, 0}}},
      // A score below 0 before the clamp: the minus leaves its place empty.
      {u"-3", u"0", {{941, 3}}, {{760, 0}}},
      // Pushed past 99999 before the clamp: six digits from 912.
      {u"101498", u"998", {{912, 1}, {924, 0}, {936, 1}, {948, 4}, {960, 9}, {972, 8}}, {{748, 9}, {760, 9}, {772, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    ClearBackBuffer(int32_t(kWhite));
    g.scoreText = c.score;
    g.timeText = c.time;
    DrawPanelNumbers();
    EXPECT_EQ(DigitsOnRow(689, 880, 1024), c.scoreDigits);
    EXPECT_EQ(DigitsOnRow(689, 700, 800), c.timeDigits);
  }
}

TEST_F(PanelPicture, ShurikenCounterTurnsOnlyWhileShurikensAreLeft) {
  LoadSolid(SPR_SHURIKEN_HUD, 40, 40, kBlue);
  g.shurikenHudAngle = 33;
  g.shurikenText = u"12";
  g.shurikenCount = 12;
  DrawPanelCounters();
  EXPECT_EQ(At(46, 651), kBlue);
  EXPECT_EQ(DigitsOnRow(730, 90, 140), (std::vector<std::pair<int, int>>{{109, 1}, {121, 2}}));
  // The angle is read from the sprite list, not from pixels; -1 means the sprite is not in use.
  auto angle = [] {
    for (const auto& s : harness::SpritesInUse())
      if (s.number == SPR_SHURIKEN_HUD) return s.angle;
    return -1.0;
  };
  EXPECT_EQ(angle(), 33.0);
  // With no shurikens left the new angle must not reach the sprite, which keeps the 33 of the
  // earlier draw.
  g.shurikenHudAngle = 80;
  g.shurikenCount = 0;
  DrawPanelCounters();
  EXPECT_EQ(angle(), 33.0);

  // A hotspot prompt owns the corner: no icon, no digits.
  ClearBackBuffer(int32_t(kWhite));
  g.shurikenHudVisible = 0;
  DrawPanelCounters();
  EXPECT_EQ(At(46, 651), kWhite);
  EXPECT_TRUE(DigitsOnRow(730, 90, 140).empty());
}

TEST_F(PanelPicture, ScoreChangePopupShowsSignAndBigDigits) {
  LoadSolid(SPR_PLUS_SIGN, 20, 20, kGreen);
  LoadSolid(SPR_MINUS_SIGN, 20, 10, kGreen);
  g.shurikenHudVisible = 0;
  for (auto [sign, height] : {std::pair{0, 20}, {1, 10}}) {
    ClearBackBuffer(int32_t(kWhite));
    g.scorePopupAlpha = 254;
    g.scorePopupSign = int8_t(sign);
    g.scorePopupText = u"250";
    DrawPanelCounters();
    // Both sign pictures are tinted yellow at (370, 644).
    int h = 0;
    while (At(375, 644 + h) == kYellow) ++h;
    EXPECT_EQ(h, height) << sign;
    // Big digits step by 31: 401, 432, 463.
    EXPECT_EQ(DigitsOnRow(660, 395, 500), (std::vector<std::pair<int, int>>{{401, 2}, {432, 5}, {463, 0}}));
  }
  ClearBackBuffer(int32_t(kWhite));
  g.scorePopupAlpha = 0;
  DrawPanelCounters();
  EXPECT_EQ(At(375, 650), kWhite);
  // Column 402 is the middle of the 2, which covers 401 to 403, so an alpha of 0 must hide the
  // digits as well as the sign.
  EXPECT_EQ(At(402, 650), kWhite);
}

TEST_F(PanelPicture, EnergyBarHasASliceFor2PointsOfEnergyAndGoesBlueUnderAShield) {
  LoadSolid(SPR_ENERGY_SEGMENT, 3, 31, kRed);
  LoadSolid(SPR_ENERGY_SEGMENT_SHIELD, 3, 31, kBlue);
  struct Case {
    int energy, shield, slices;
    uint32_t colour;
  };
  // A full 300 gives 109 slices, so one slice stands for about 2.75 points. The slices are 3 wide
  // and touch, which makes the run of colour three times their number.
  for (const Case& c : {Case{300, 0, 109, kRed}, Case{300, 1, 109, kBlue}, Case{150, 0, 54, kRed},
                        Case{2, 0, 1, kRed}, Case{1, 0, 0, kRed}, Case{0, 0, 0, kRed}}) {
    ClearBackBuffer(int32_t(kWhite));
    g.playerEnergy = c.energy;
    g.shieldActive = int8_t(c.shield);
    DrawPanelNumbers();
    EXPECT_EQ(g.energyBarLength, c.slices) << c.energy;
    EXPECT_EQ(RunAt(294, 715, c.colour), 3 * c.slices) << c.energy;
  }
  // The last of 109 slices sits at x 618.
  g.playerEnergy = 300;
  g.shieldActive = 0;
  ClearBackBuffer(int32_t(kWhite));
  DrawPanelNumbers();
  // The last slice begins at 294 + 3 * 108 = 618 and covers 618 to 620.
  EXPECT_EQ(At(620, 701), kRed);
  EXPECT_EQ(At(621, 701), kWhite);
}

TEST_F(PanelPicture, EnemyBarFollowsTheRoomsGuard) {
  const uint32_t colours[5] = {kRed, kGreen, kBlue, kMagenta, kCyan};  // 851 .. 855
  for (int i = 0; i < 5; ++i) LoadSolid(SPR_ENEMY_BAR_FIRST + i, 82, 8, colours[i]);
  struct Case {
    int on, energy, sprite;
  };
  // Each pair sits on the two sides of a limit: 60 and 61, 140 and 141, 220 and 221. Picture 855
  // stands for no living guard, and a switch of 2 counts as off, since only 1 means on.
  for (const Case& c : {Case{1, 400, 854}, Case{1, 221, 854}, Case{1, 220, 853}, Case{1, 141, 853},
                        Case{1, 140, 852}, Case{1, 61, 852}, Case{1, 60, 851}, Case{1, 1, 851},
                        Case{1, 0, 855}, Case{1, -30, 855}, Case{0, 400, 855}, Case{2, 400, 855}}) {
    ClearBackBuffer(int32_t(kWhite));
    g.roomGuardOn[g.currentRoom] = c.on;
    g.roomGuardEnergy[g.currentRoom] = c.energy;
    DrawPanelNumbers();
    EXPECT_EQ(At(900, 641), colours[c.sprite - SPR_ENEMY_BAR_FIRST]) << c.on << " " << c.energy;
  }
}

TEST_F(PanelPicture, KeysKeepTheirSlots) {
  LoadSolid(SPR_KEY_TALLY, 22, 20, kBlue);
  g.key70 = 1;   // slot 3
  g.key150 = 1;  // slot 9
  DrawPanelBase();
  for (int k = 0; k < 10; ++k) {
    const uint32_t expected = (k == 3 || k == 9) ? kBlue : kWhite;
    // Slots are 39 apart and the picture is 22 wide, so one key cannot cover two of these points.
    // A missing key leaves its slot white; the others do not close up.
    EXPECT_EQ(At(263 + 39 * k + 10, 612), expected) << k;
  }
}

TEST_F(PanelPicture, HeartSizeSetAfterItsDrawShowsNextPass) {
  LoadSolid(SPR_HEART, 10, 10, kRed);
  DrawPanelBase();  // pulse 46: drawn at (201, 690) at its stored size
  EXPECT_EQ(At(201, 690), kRed);
  EXPECT_EQ(At(200, 690), kWhite);
  // Row 695 is inside the heart at both sizes, as even the 10-pixel picture reaches from 690 to
  // 699.
  EXPECT_EQ(RunAt(201, 695, kRed), 10);
  EXPECT_EQ(MeasureSpriteWidth(SPR_HEART), 46);
  ClearBackBuffer(int32_t(kWhite));
  DrawPanelBase();
  EXPECT_EQ(RunAt(201, 695, kRed), 46);

  // Dead: still, at (200, 690), 47 by 42 from the next pass on.
  g.heartAlive = 0;
  // A pulse far from 47, so a dead heart still sized by its pulse would be noticed.
  g.heartPulse = 51.0f;
  ClearBackBuffer(int32_t(kWhite));
  // This draw still uses the old size and sets the new one; the second draw is the one measured.
  DrawPanelBase();
  ClearBackBuffer(int32_t(kWhite));
  DrawPanelBase();
  EXPECT_EQ(RunAt(200, 700, kRed), 47);
  int h = 0;
  while (At(210, 690 + h) == kRed) ++h;
  EXPECT_EQ(h, 42);
}

TEST_F(PanelPicture, FloppyRowIsCentredAtEverySize) {
  LoadSolid(SPR_FLOPPY_TALLY, 8, 8, kGreen);
  g.floppyCount = 3;
  for (int size : {48, 21}) {
    g.floppyIconSize = int8_t(size);
    ClearBackBuffer(int32_t(kWhite));
    DrawFloppyTally();
    for (int k = 1; k <= 4; ++k) {
      const int centre = 231 + 49 * k;
      // Centres are at 280, 329, 378 and 427. Size 48 starts at 280 - 24 = 256; size 21 gives
      // 269.5, and RoundToInt settles the half pixel.
      const int left = RoundToInt(centre - 0.5 * size);
      const uint32_t expected = k <= 3 ? kGreen : kWhite;
      EXPECT_EQ(At(left, 654), expected) << size << " " << k;
      // At size 48 the pictures are one pixel apart (256 to 303, then 305), so this pixel is the
      // whole gap.
      EXPECT_EQ(At(left - 1, 654), kWhite) << size << " " << k;
      if (k <= 3) {
        EXPECT_EQ(RunAt(left, 654, kGreen), size);
      }
    }
  }
  g.floppyIconSize = 0;
  ClearBackBuffer(int32_t(kWhite));
  DrawFloppyTally();
  EXPECT_EQ(At(280, 654), kWhite);
}

TEST_F(PanelPicture, TurboTakesTheCornerFromSearchHintAndShurikens) {
  LoadSolid(SPR_TURBO_ATOM, 84, 84, kRed);
  LoadSolid(SPR_TURBO_BOLT, 50, 53, kGreen);
  LoadSolid(SPR_SEARCH_HINT, 4, 4, kBlue);
  LoadSolid(SPR_LABEL_SEARCH, 30, 8, kMagenta);
  LoadSolid(SPR_SHURIKEN_HUD, 4, 4, kCyan);
  // The hint needs all three: a stash in the room, the player near it, and the stash not yet open.
  g.roomStashOn[g.currentRoom] = 1;
  g.nearStash = 1;
  g.stashOpen = 0;
  // 250 is above the limit of 200 in Hue, so the bolt reads as pure green.
  g.turboBlinkAlpha = 250;
  struct Case {
    int turbo, stashOpen;
    bool atom, hint, counter;
  };
  for (const Case& c : {Case{1, 0, true, false, false}, Case{0, 0, false, true, true},
                        Case{0, 1, false, false, true}}) {
    g.turboOn = int8_t(c.turbo);
    g.stashOpen = int8_t(c.stashOpen);
    g.searchHintSize = 30;
    ClearBackBuffer(int32_t(kWhite));
    DrawPanelBase();
    DrawPanelCounters();
    DrawPanelNumbers();
    // Comparing the match with the flag checks both ways: the picture is there when expected and
    // absent when not.
    EXPECT_EQ(At(120, 730) == kRed, c.atom) << c.turbo << c.stashOpen;
    EXPECT_EQ(At(800, 720) == kGreen, c.atom) << c.turbo << c.stashOpen;
    // The hint at size 30 sits at (74, 674): its label under it at (29, 696).
    EXPECT_EQ(At(30, 697) == kMagenta, c.hint) << c.turbo << c.stashOpen;
    EXPECT_EQ(At(46, 651) == kCyan, c.counter) << c.turbo << c.stashOpen;
  }
  // Away from the stash nothing of the hint shows.
  g.turboOn = 0;
  g.stashOpen = 0;
  g.nearStash = 0;
  ClearBackBuffer(int32_t(kWhite));
  DrawPanelBase();
  EXPECT_EQ(At(30, 697), kWhite);
}

TEST_F(PanelPicture, OverlaysLieInOrderBoardSheetPause) {
  LoadSolid(SPR_START_BANNER, 100, 100, kRed);
  LoadSolid(SPR_DARK_SHEET, 1024, 608, kBlue);
  LoadSolid(SPR_LABEL_PAUSE, 20, 20, kGreen);
  struct Case {
    int bannerDone, ending, paused;
    uint32_t board, pause;
  };
  // On black, so the white pause label shows.
  for (const Case& c : {Case{0, 0, 0, kRed, 0}, Case{0, 1, 0, kBlue, kBlue},
                        Case{0, 1, 1, kBlue, kWhite}, Case{1, 0, 1, 0, kWhite}}) {
    ClearBackBuffer(0);
    g.startBannerDone = int8_t(c.bannerDone);
    g.startBannerAlpha = 255;
    g.gameEnding = int8_t(c.ending);
    g.endFadeAlpha = 255;
    g.paused = int8_t(c.paused);
    DrawOverlays();
    SCOPED_TRACE(testing::Message() << c.bannerDone << c.ending << c.paused);
    EXPECT_EQ(At(320, 60), c.board);
    EXPECT_EQ(At(470, 230), c.pause);
  }
}

TEST_F(PanelPicture, SoundOffMarkShowsOnlyWhileSoundIsOff) {
  LoadSolid(SPR_SOUND_OFF, 35, 27, kMagenta);
  for (int on : {1, 0}) {
    ClearBackBuffer(int32_t(kWhite));
    g.soundOn = int8_t(on);
    DrawPanelNumbers();
    EXPECT_EQ(At(20, 20) == kMagenta, on == 0);
  }
}

// ---- in play --------------------------------------------------------------------

// Through the play loop: the board waits 880 unpaused passes; paused passes neither count
// nor fade it.
TEST_F(Panel, ControlsBoardWaitsOnlyForUnpausedPasses) {
  LoadSolid(SPR_START_BANNER, 50, 50, kRed);
  g.roomGuardOn[START_ROOM] = 0;  // nothing ends this game early
  std::vector<uint32_t> board;
  // The raw pixel is kept because Hue would flatten the shades of the fade.
  harness::OnPresent([&](int64_t) { board.push_back(harness::BackBufferPixel(320, 60)); });
  // P at the key tests of passes 1 and 11: passes 1 to 10 advance nothing.
  harness::HoldKey(KEY_P, 1, 2);
  harness::HoldKey(KEY_P, 11, 12);
  harness::CloseWindowAtPass(1300);
  EXPECT_EQ(RunPlayLoop(), SCREEN_EXIT);
  ASSERT_EQ(board.size(), 1300u);
  // Red over white keeps the red channel full, so green alone tells the fade: 0 under the full
  // board, 255 once it is gone.
  auto green = [&](size_t i) { return int(board[i] >> 8 & 0xFF); };
  // Passes 1 to 890 show the board at full strength: 10 paused and 880 unpaused.
  for (size_t i = 0; i < 890; ++i) ASSERT_EQ(board[i], kRed) << i;
  // Then 254 passes of fading over white, and nothing from pass 1145 on.
  for (size_t i = 890; i < 1144; ++i) {
    ASSERT_EQ(board[i] & 0xFF, 0xFFu) << i;
    ASSERT_GE(green(i), green(i - 1)) << i;
  }
  // The first faded pass has alpha 254, which lets about 1 of the white through, and the last has
  // alpha 1, which leaves about 254; the bounds allow for rounding.
  EXPECT_LE(green(890), 2);
  EXPECT_GE(green(1143), 252);
  for (size_t i = 1144; i < board.size(); ++i) ASSERT_EQ(board[i], kWhite) << i;
  EXPECT_EQ(g.startBannerDone, 1);
}

}  // namespace
