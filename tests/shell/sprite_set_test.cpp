// The title set-up over the real embedded pictures: every sprite number exists with its
// stored and display size, mode and copy rule, the painted glyphs are pixel-exact, and a
// second entry puts every sprite back to its load state.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/sounds.h"
#include "core/sprites.h"
#include "core/state.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "platform/sound_wav.h"
#include "shell/main.h"
#include "shell/screen_setup.h"

namespace {

// Each test starts with a running runtime, a filled score table and no window, and calls
// SetUpTitleScreen itself, so it can first plant state that the set-up has to cope with.
class TitleSetUp : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::Configure({});
    StartRuntime();
    // The score table counts from 1. The values run from 600 - 50 * 1 = 550 down to 600 - 50 * 10
    // = 100, and the second-entry test reads them back as texts.
    for (int k = 1; k <= 10; ++k) {
      g.scoreName[k] = u"ab";
      g.scoreValue[k] = 600 - 50 * k;
    }
  }
  void TearDown() override {
    StopPlatform();
    harness::Reset();
  }

  // A snapshot keyed by number: later scaling, turning or loading does not show in it, so a test
  // takes a new one after each set-up.
  static std::map<int, harness::SpriteInfo> Sprites() {
    std::map<int, harness::SpriteInfo> out;
    for (const harness::SpriteInfo& s : harness::SpritesInUse()) out[s.number] = s;
    return out;
  }
};

// What a number must hold after loading, worked out from the catalogue alone.
struct Expected {
  int storedW, storedH, shownW, shownH, mode;
  bool alpha;
};

// Follows a chain of copies down to a row with copyOf 0, so each source must have a row of its
// own. A copy inherits the stored size and the alpha of its source but never the shown size; a
// negative mode means the source's mode.
Expected ExpectedFor(const SpriteSpec& s) {
  Expected e{};
  if (s.copyOf != 0) {
    Expected src = ExpectedFor(*FindSprite(s.copyOf));
    e.storedW = src.storedW;
    e.storedH = src.storedH;
    e.mode = s.mode < 0 ? src.mode : s.mode;
    e.alpha = src.alpha;
  } else {
    e.storedW = s.width;
    e.storedH = s.height;
    e.mode = s.mode;
    e.alpha = !s.painted && !s.rgb;
  }
  // shownWidth decides for both sides: when it is 0, shownHeight is ignored and the sprite shows
  // at its stored size.
  e.shownW = s.shownWidth > 0 ? s.shownWidth : e.storedW;
  e.shownH = s.shownWidth > 0 ? s.shownHeight : e.storedH;
  return e;
}

TEST_F(TitleSetUp, EveryNumberExistsWithItsSizesModeAndCopyRule) {
  SetUpTitleScreen();
  auto sprites = Sprites();
  // The loop below only finds numbers that are missing; the fixed total also notices sprites that
  // no catalogue row lists.
  EXPECT_EQ(sprites.size(), 981u);
  for (const SpriteSpec& s : SpriteCatalogue()) {
    auto it = sprites.find(s.number);
    // Fatal, because the next line dereferences the iterator.
    ASSERT_NE(it, sprites.end()) << s.number << " missing";
    const harness::SpriteInfo& got = it->second;
    const Expected e = ExpectedFor(s);
    EXPECT_EQ(got.storedWidth, e.storedW) << s.number;
    EXPECT_EQ(got.storedHeight, e.storedH) << s.number;
    EXPECT_EQ(got.displayWidth, e.shownW) << s.number;
    EXPECT_EQ(got.displayHeight, e.shownH) << s.number;
    EXPECT_EQ(MeasureSpriteWidth(s.number), e.shownW) << s.number;
    EXPECT_EQ(got.mode, e.mode) << s.number;
    EXPECT_EQ(got.hasAlpha, e.alpha) << s.number;
    EXPECT_EQ(got.angle, 0.0) << s.number;
  }
}

// The rows whose shape catches a wrong load order or a copy taken at the display size.
TEST_F(TitleSetUp, CopiesAreTakenAtTheSourcesStoredSize) {
  SetUpTitleScreen();
  auto sprites = Sprites();
  struct Case {
    int number, storedW, storedH, shownW, shownH;
  };
  // 919 and 920 both store 83x89 although 919 shows at 55x59; a display size that leaked into a
  // copy would turn up in the stored columns.
  const Case cases[] = {
      {1, 335, 456, 170, 240},   {6001, 335, 456, 124, 169}, {6031, 335, 456, 124, 169},
      {919, 83, 89, 55, 59},     {920, 83, 89, 83, 89},      {930, 200, 220, 47, 52},
      {931, 200, 220, 200, 220}, {968, 58, 58, 37, 37},      {969, 58, 58, 58, 58},
      {875, 48, 48, 48, 48},     {980, 75, 58, 75, 58},      {2009, 6, 11, 6, 11},
      {2019, 6, 11, 28, 29},     {2021, 6, 8, 28, 29},       {877, 142, 138, 110, 110},
  };
  for (const Case& c : cases) {
    // Indexing a number that was not loaded inserts a value-initialised entry, so a lost sprite
    // fails the size checks instead of crashing the test.
    const harness::SpriteInfo& s = sprites[c.number];
    EXPECT_EQ(s.storedWidth, c.storedW) << c.number;
    EXPECT_EQ(s.storedHeight, c.storedH) << c.number;
    EXPECT_EQ(s.displayWidth, c.shownW) << c.number;
    EXPECT_EQ(s.displayHeight, c.shownH) << c.number;
  }
  // Modes differ even between sprites of one stored size: 968 carries the pixel mask and 969 does
  // not, and 877 has mode 0 while 802, with the same picture, has alpha.
  EXPECT_EQ(sprites[969].mode, SPRITE_ALPHA);
  EXPECT_EQ(sprites[968].mode, SPRITE_ALPHA | SPRITE_PIXEL_MASK);
  EXPECT_EQ(sprites[877].mode, 0);
  EXPECT_EQ(sprites[802].mode, SPRITE_ALPHA);
}

// 877 and 879 show the very pictures of 802 and 874.
TEST_F(TitleSetUp, SharedPicturesHoldTheSamePixels) {
  SetUpTitleScreen();
  for (auto [user, owner] : {std::pair{874, 879}, std::pair{802, 877}}) {
    int wa = 0, ha = 0, wb = 0, hb = 0;
    std::vector<uint32_t> a, b;
    ASSERT_TRUE(harness::SpritePixels(owner, &wa, &ha, &a));
    ASSERT_TRUE(harness::SpritePixels(user, &wb, &hb, &b));
    EXPECT_EQ(wa, wb);
    EXPECT_EQ(ha, hb);
    // Fatal, because the loop walks both vectors with one index.
    ASSERT_EQ(a.size(), b.size());
    // 877 is black-keyed: same colour wherever it shows.
    for (size_t i = 0; i < a.size(); ++i) {
      // A fully transparent pixel shows no colour, so a position that is clear in either picture
      // is left out of the comparison.
      if ((b[i] >> 24) == 0 || (a[i] >> 24) == 0) continue;
      ASSERT_EQ(a[i] & 0xFFFFFF, b[i] & 0xFFFFFF) << owner << " pixel " << i;
    }
  }
}

// The glyphs as they must look, '#' white, '.' transparent.
const std::map<int, std::vector<std::string>> kGlyphArt = {
    {0, {"######", "#....#", "#....#", "#....#", "#....#", "#....#", "#....#", "#....#", "#....#", "#....#", "######"}},
    {1, {"####..", "...#..", "...#..", "...#..", "...#..", "...#..", "...#..", "...#..", "...#..", "...#..", "######"}},
    {2, {"######", ".....#", ".....#", ".....#", ".....#", "######", "#.....", "#.....", "#.....", "#.....", "######"}},
    {3, {"######", ".....#", ".....#", ".....#", ".....#", "#####.", ".....#", ".....#", ".....#", ".....#", "######"}},
    {4, {"#.....", "#....#", "#....#", "#....#", "#....#", "#....#", "######", ".....#", ".....#", ".....#", ".....#"}},
    {5, {".#####", ".#....", ".#....", ".#....", ".#....", ".#####", ".....#", ".....#", ".....#", "#....#", ".#####"}},
    {6, {"##....", "#.....", "#.....", "#.....", "#.....", "#.....", "######", "#....#", "#....#", "#....#", "######"}},
    {7, {"######", ".....#", ".....#", ".....#", ".....#", "....#.", "..##..", "..#...", "..#...", "..#...", "..#..."}},
    {8, {".####.", ".#..#.", ".#..#.", ".#..#.", ".#..#.", "######", "#....#", "#....#", "#....#", "#....#", "######"}},
    {9, {"######", "#....#", "#....#", "#....#", "######", ".....#", ".....#", ".....#", ".....#", ".....#", "....##"}},
    {20, {"..#...", "..#...", "#####.", "..#...", "..#...", "......", "......", "......"}},
    {21, {"......", "......", "#####.", "......", "......", "......", "......", "......"}},
};

// Draws every digit and sign sprite, big copies included, at its display size over black
// and reads the back buffer: a displayed pixel shows the stored pixel nearest below it.
TEST_F(TitleSetUp, DigitsAndSignsArePixelExactAtTheirDisplaySizes) {
  SetUpTitleScreen();
  struct Draw {
    int sprite;
    int glyph;
  };
  // The position in this list fixes the cell on screen: the twenty digits, small and big in turn,
  // fill the first row, and the signs at 20 and 21 land at (10, 50) and (50, 50).
  std::vector<Draw> draws;
  for (int d = 0; d < 10; ++d) {
    draws.push_back({SPR_DIGIT_FIRST + d, d});
    draws.push_back({SPR_DIGIT_BIG_FIRST + d, d});
  }
  draws.push_back({SPR_PLUS_SIGN, 20});
  draws.push_back({SPR_MINUS_SIGN, 21});

  ClearBackBuffer(0);
  // A big digit, 28x29, drawn 10 pixels into its cell ends well before the next one begins, so the
  // border checked around each glyph stays clear of its neighbours.
  const int cell = 40;
  for (size_t i = 0; i < draws.size(); ++i)
    BlitSpriteAlpha(draws[i].sprite, int(i % 20) * cell + 10, int(i / 20) * cell + 10, 255);

  for (size_t i = 0; i < draws.size(); ++i) {
    const auto& art = kGlyphArt.at(draws[i].glyph);
    const int storedW = 6, storedH = int(art.size());
    const int shownW = MeasureSpriteWidth(draws[i].sprite);
    // The height follows from the number alone: 29 from SPR_DIGIT_BIG_FIRST up, the rows of the
    // art below it.
    const int shownH = draws[i].sprite < SPR_DIGIT_BIG_FIRST ? storedH : 29;
    const int ox = int(i % 20) * cell + 10, oy = int(i / 20) * cell + 10;
    std::string wrong;
    // Runs one pixel past every side, where the buffer must still be black, to catch a glyph drawn
    // too large or shifted.
    for (int y = -1; y <= shownH; ++y) {
      for (int x = -1; x <= shownW; ++x) {
        bool inside = x >= 0 && y >= 0 && x < shownW && y < shownH;
        // Integer division rounds down. For a big digit, x = 4 gives 4 * 6 / 28 = 0 and x = 5
        // gives 1, so the first stored column covers five pixels. Testing inside first keeps the
        // border from indexing outside the art.
        bool lit = inside && art[size_t(y * storedH / shownH)][size_t(x * storedW / shownW)] == '#';
        uint32_t px = harness::BackBufferPixel(ox + x, oy + y);
        if (px != (lit ? 0xFFFFFFu : 0u)) wrong += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
      }
    }
    EXPECT_EQ(wrong, "") << "sprite " << draws[i].sprite;
  }
}

TEST_F(TitleSetUp, SecondEntryRestoresSizesAnglesAndRebuildsTheTableTexts) {
  SetUpTitleScreen();
  EXPECT_EQ(harness::WindowCaption(), u" Quorvel 1.0");
  EXPECT_EQ(g.scoreValueText[1], u"550");
  EXPECT_EQ(g.scoreValueText[10], u"100");
  EXPECT_EQ(g.scoreNameText[4], u"ab");

  // What a game leaves behind.
  ScaleSprite(SPR_FLOPPY_MARK, 35, 35);
  // Even a sprite shrunk to nothing must return to its 48 pixels.
  ScaleSprite(SPR_FLOPPY_TALLY, 0, 0);
  ScaleSprite(SPR_PLAYER_RUN_LEFT_FIRST, 10, 10);
  SetSpriteAngle(SPR_SHURIKEN_HUD, 45.0, ANGLE_SET);
  SetSpriteAngle(SPR_FAN_B, 1000.0, ANGLE_ADD);
  SetWindowCaption(0, u" Quorvel - Game Over");
  // With the flag set the second entry opens no window, so the title caption has to be put back on
  // the existing one.
  g.windowOpen = 1;
  g.scoreName[3] = u"xyz";
  g.scoreValue[3] = -7;

  SetUpTitleScreen();
  auto sprites = Sprites();
  EXPECT_EQ(sprites.size(), 981u);
  EXPECT_EQ(sprites[SPR_FLOPPY_MARK].displayWidth, 48);
  EXPECT_EQ(sprites[SPR_FLOPPY_TALLY].displayWidth, 48);
  EXPECT_EQ(sprites[SPR_PLAYER_RUN_LEFT_FIRST].displayWidth, 170);
  EXPECT_EQ(sprites[SPR_PLAYER_RUN_LEFT_FIRST].displayHeight, 240);
  EXPECT_EQ(sprites[SPR_SHURIKEN_HUD].angle, 0.0);
  EXPECT_EQ(sprites[SPR_FAN_B].angle, 0.0);
  EXPECT_EQ(harness::WindowCaption(), u" Quorvel 1.0");
  EXPECT_EQ(g.scoreNameText[3], u"xyz");
  EXPECT_EQ(g.scoreValueText[3], u"-7");
}

// The window belongs to the first entry: once the play loop has run, no entry opens one.
TEST_F(TitleSetUp, WindowIsOpenedOnlyWhileNoneIsOpen) {
  // The flag is set although no window exists, so an empty caption afterwards proves that none was
  // opened.
  g.windowOpen = 1;
  SetUpTitleScreen();
  EXPECT_EQ(harness::WindowCaption(), u"") << "a window was opened";
}

TEST_F(TitleSetUp, GameMusicStillPlayingStops) {
  // One second of constant stereo signal: the two short mixes below cannot reach its end, so
  // silence can only come from the set-up.
  std::vector<int32_t> samples(2 * 44100, 12000);
  wav::Bytes clip = wav::Clip16(2, 44100, samples);
  LoadSoundFromMemory(SND_GAME_MUSIC, clip.data(), clip.size());
  SetSoundVolume(SND_GAME_MUSIC, 100);
  StartSound(SND_GAME_MUSIC);
  std::vector<int16_t> out(2 * 512);
  harness::MixAudio(out.data(), 512);
  // Without this the silence checked later would prove nothing.
  ASSERT_NE(out[600], 0) << "the music plays before the set-up";

  SetUpTitleScreen();
  harness::MixAudio(out.data(), 512);
  for (int16_t s : out) ASSERT_EQ(s, 0);
  EXPECT_TRUE(SoundLoaded(SND_GAME_MUSIC)) << "halted, not freed";
}

// LoadSpriteSet alone, over a fresh screen, makes the same set as the whole set-up.
TEST_F(TitleSetUp, SpriteSetAloneNeedsOnlyTheDigitsBeforeIt) {
  // LoadSpriteSet runs here without the set-up around it, so the test opens the window and screen
  // first.
  OpenGameWindow(0, 0, 0, 1024, 768, u" test", WINDOW_STANDARD_CENTRED);
  OpenScreenInWindow(GetNativeWindowHandle(0), 0, 0, 1024, 768, 1, 0, 0);
  LoadSpriteSet();
  auto sprites = Sprites();
  // Without the painted digits their copies stay empty; everything else is there.
  EXPECT_EQ(sprites.size(), 981u - 12u - 10u);
  EXPECT_EQ(sprites.count(SPR_DIGIT_BIG_FIRST), 0u);
  // The digits must be painted before the second load, which then has sources for the ten big
  // copies and brings the count from 959 to 981.
  CreateDigitSprites();
  LoadSpriteSet();
  EXPECT_EQ(Sprites().size(), 981u);
}

}  // namespace
