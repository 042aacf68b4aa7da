// The title screen's passes on read-back pixels, with fixture sprites in place of the
// real pictures so that each glyph can be told apart by its width.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/sprites.h"
#include "core/state.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "shell/reset.h"
#include "shell/title.h"

namespace {

constexpr uint32_t kBlack = 0;

void SolidSprite(int n, int w, int h) {
  CreateBlankSprite(n, w, h);
  BeginSpritePainting(n);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) PaintPixel(x, y);
  EndSpritePainting();
}

class TitleScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::Configure({});
    ResetGlobalState();
    StartPlatform(PLATFORM_BASE);
    StartPlatform(PLATFORM_MEDIA);
    OpenGameWindow(0, 0, 0, 1024, 768, u" Quorvel 1.0", WINDOW_STANDARD_CENTRED);
    OpenScreenInWindow(GetNativeWindowHandle(0), 0, 0, 1024, 768, 1, 0, 0);
    // Every title line 231 wide except line 2. Glyph k is a block whose width and height
    // spell k, small enough never to touch its neighbours.
    for (int n = 1; n <= 41; ++n) SolidSprite(4000 + n, n == 2 ? 366 : 231, 4);
    for (int k = 0; k < 26; ++k) SolidSprite(SPR_LETTER_FIRST + k, 1 + k % 5, 1 + k / 5);
    for (int d = 0; d < 10; ++d) SolidSprite(SPR_DIGIT_FIRST + d, 1 + d % 5, 1 + d / 5);
    ResetGame();
    g.soundOn = 1;
    g.titleMessageIndex = 1;
    for (int i = 1; i <= 10; ++i) {
      g.scoreNameText[i] = u"";
      g.scoreValueText[i] = u"";
    }
  }
  void TearDown() override {
    StopPlatform();
    harness::Reset();
  }

  // Which glyph was drawn with its top-left corner at (x, y): -1 for none.
  static int GlyphAt(int x, int y) {
    int w = 0, h = 0;
    while (harness::BackBufferPixel(x + w, y) == 0xFFFFFF) ++w;
    while (harness::BackBufferPixel(x, y + h) == 0xFFFFFF) ++h;
    return w == 0 ? -1 : (w - 1) + 5 * (h - 1);
  }
};

// x = w * -0.5 + 512 rounded to nearest, ties to even: 231 gives 396 (396.5), 366 gives 329.
TEST_F(TitleScreen, LinesAreCentredWithTiesToEven) {
  for (const auto& [index, x] : {std::pair{1, 396}, std::pair{2, 329}}) {
    g.titleMessageIndex = int8_t(index);
    uint32_t at = 1, before = 1;
    harness::OnPresent([&, x = x](int64_t) {
      at = harness::BackBufferPixel(x, 219);
      before = harness::BackBufferPixel(x - 1, 219);
    });
    harness::HoldKey(KEY_SPACE, harness::PassCount() + 1, harness::PassCount() + 2);
    EXPECT_EQ(RunTitleLoop(), SCREEN_PLAY);
    EXPECT_EQ(at, uint32_t(MakeRgb(128, 128, 128))) << index;
    EXPECT_EQ(before, kBlack) << index;
    g.titleMessageAlpha = 255;
    g.titleMessagePhase = 0;
  }
}

// From hold: 561 passes at full intensity, 255 passes fading to 0, then the next line
// rises from 1 and reaches full intensity in its 255th pass.
TEST_F(TitleScreen, LineFaderTimings) {
  std::vector<int> red(1200, -1);
  harness::OnPresent([&](int64_t pass) {
    if (pass < int64_t(red.size())) red[size_t(pass)] = int(harness::BackBufferPixel(500, 219) & 255);
  });
  harness::CloseWindowAtPass(1100);
  RunTitleLoop();
  EXPECT_EQ(red[1], 128);
  EXPECT_EQ(red[561], 128);
  EXPECT_LT(red[562], 128);
  EXPECT_GT(red[562], 120);
  EXPECT_EQ(red[816], 0);
  EXPECT_GT(red[817], -1);
  EXPECT_LT(red[817], 3);
  EXPECT_LT(red[1070], 128);
  EXPECT_EQ(red[1071], 128);
  for (int p = 563; p <= 816; ++p) EXPECT_LE(red[size_t(p)], red[size_t(p - 1)]) << p;
}

TEST_F(TitleScreen, TableDrawsOnlyLowerCaseLettersAndAtMostFiveDigits) {
  g.scoreNameText[1] = u"ab";
  g.scoreNameText[2] = u"AB1";
  g.scoreNameText[3] = u"err";
  g.scoreNameText[4] = u"";
  g.scoreValueText[1] = u"1000";
  g.scoreValueText[2] = u"0";
  g.scoreValueText[3] = u"123456";
  g.scoreValueText[4] = u"-5";
  std::vector<std::vector<int>> names(5), scores(5);
  harness::OnPresent([&](int64_t) {
    for (int i = 1; i <= 4; ++i) {
      const int y = 382 + 15 * i;
      names[size_t(i)] = {GlyphAt(430, y), GlyphAt(444, y), GlyphAt(458, y)};
      scores[size_t(i)] = {GlyphAt(535, y), GlyphAt(549, y), GlyphAt(563, y), GlyphAt(577, y), GlyphAt(591, y), GlyphAt(605, y)};
    }
  });
  harness::CloseWindowAtPass(1);
  RunTitleLoop();
  EXPECT_EQ(names[1], (std::vector<int>{0, 1, -1}));    // a, b, nothing
  EXPECT_EQ(names[2], (std::vector<int>{-1, -1, -1}));  // capitals and digits draw nothing
  EXPECT_EQ(names[3], (std::vector<int>{4, 17, 17}));   // e, r, r
  EXPECT_EQ(names[4], (std::vector<int>{-1, -1, -1}));
  EXPECT_EQ(scores[1], (std::vector<int>{1, 0, 0, 0, -1, -1}));    // 1 0 0 0 from x 535
  EXPECT_EQ(scores[2], (std::vector<int>{-1, -1, -1, -1, -1, -1}));  // a score of 0 shows nothing
  EXPECT_EQ(scores[3], (std::vector<int>{1, 2, 3, 4, 5, -1}));     // only five digits
  EXPECT_EQ(scores[4], (std::vector<int>{-1, 5, -1, -1, -1, -1}));  // the sign draws nothing
}

TEST_F(TitleScreen, StartKeyHandsOverAfterItsPauseAndMTogglesSound) {
  harness::HoldKey(KEY_M, 2, 3);
  harness::HoldKey(KEY_RIGHT_CTRL, 5, 6);
  int8_t soundAtPass4 = -1;
  harness::OnPresent([&](int64_t pass) {
    if (pass == 4) soundAtPass4 = g.soundOn;
  });
  EXPECT_EQ(RunTitleLoop(), SCREEN_PLAY);
  EXPECT_EQ(soundAtPass4, 0);
  const auto& s = harness::SleepLog();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0], 301);
  EXPECT_EQ(s[1], 301);
}

}  // namespace
