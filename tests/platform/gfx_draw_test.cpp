// Drawing into the back buffer: load modes, intensity, tint, scale, rotation, culling,
// copies, painted sprites and empty numbers, read back pixel by pixel.
#include <cmath>
#include <string>

#include "gfx_fixtures.h"

namespace {

using fixtures::kWhite;
using fixtures::Load;
using fixtures::PngKind;
using fixtures::Picture;
using fixtures::Rgb;
using fixtures::Rgba;

class Draw : public fixtures::Screen {};

TEST_F(Draw, LoadModesDecideWhatIsTransparent) {
  struct Case {
    const char* what;
    uint32_t pixel;
    PngKind kind;
    int mode;
    uint32_t expected;  // drawn at full intensity over white
  };
  const Case cases[] = {
      {"mode 0 ignores a zero alpha", Rgba(200, 10, 10, 0), PngKind::Rgba, 0, Rgb(200, 10, 10)},
      {"mode 0 keys out exact black", Rgba(0, 0, 0, 255), PngKind::Rgba, 0, kWhite},
      {"mode 0 keeps near black", Rgba(1, 0, 0, 255), PngKind::Rgba, 0, Rgb(1, 0, 0)},
      {"mode 4 as mode 0", Rgba(200, 10, 10, 128), PngKind::Rgba, SPRITE_PIXEL_MASK,
       Rgb(200, 10, 10)},
      {"alpha blends", Rgba(200, 10, 10, 128), PngKind::Rgba, SPRITE_ALPHA, Rgb(227, 132, 132)},
      {"alpha keeps opaque black", Rgba(0, 0, 0, 255), PngKind::Rgba, SPRITE_ALPHA, 0},
      {"alpha zero hides colour", Rgba(90, 90, 90, 0), PngKind::Rgba, SPRITE_ALPHA, kWhite},
      {"mode 12 blends too", Rgba(200, 10, 10, 128), PngKind::Rgba, 12, Rgb(227, 132, 132)},
      {"RGB picture under mode 8 is black-keyed", Rgba(0, 0, 0), PngKind::Rgb, SPRITE_ALPHA,
       kWhite},
      {"RGB picture under mode 8 is opaque", Rgba(200, 10, 10), PngKind::Rgb, SPRITE_ALPHA,
       Rgb(200, 10, 10)},
      {"grey is expanded", Rgba(100, 100, 100), PngKind::Gray, 0, Rgb(100, 100, 100)},
      {"grey black is keyed under mode 8", Rgba(0, 0, 0), PngKind::Gray, SPRITE_ALPHA, kWhite},
      {"palette is expanded", Rgba(30, 60, 90), PngKind::Palette, SPRITE_ALPHA, Rgb(30, 60, 90)},
      {"tRNS becomes alpha", Rgba(200, 10, 10, 128), PngKind::PaletteTrns, SPRITE_ALPHA,
       Rgb(227, 132, 132)},
      {"tRNS ignored under mode 0", Rgba(200, 10, 10, 0), PngKind::PaletteTrns, 0,
       Rgb(200, 10, 10)},
  };
  for (const Case& c : cases) {
    ClearBackBuffer(int32_t(kWhite));
    ASSERT_EQ(Load(7, 2, 2, std::vector<uint32_t>(4, c.pixel), c.mode, c.kind), 1) << c.what;
    BlitSpriteAlpha(7, 10, 10, 255);
    EXPECT_EQ(At(10, 10), c.expected) << c.what;
    EXPECT_EQ(At(11, 11), c.expected) << c.what;
    EXPECT_EQ(At(12, 10), kWhite) << c.what;
  }
  // Has-alpha as the tools see it: colour type with alpha or a tRNS chunk.
  Load(1, 1, 1, {Rgba(1, 1, 1)}, 0, PngKind::Rgb);
  Load(2, 1, 1, {Rgba(1, 1, 1)}, 0, PngKind::Rgba);
  Load(3, 1, 1, {Rgba(1, 1, 1, 7)}, 0, PngKind::PaletteTrns);
  Load(4, 1, 1, {Rgba(1, 1, 1)}, 0, PngKind::Palette);
  std::vector<bool> alpha;
  for (const harness::SpriteInfo& i : harness::SpritesInUse()) alpha.push_back(i.hasAlpha);
  EXPECT_EQ(alpha, (std::vector<bool>{false, true, true, false, true}));  // 7 is last
}

TEST_F(Draw, IntensityAndTintBlendOverTheBuffer) {
  Load(1, 1, 1, {Rgba(200, 10, 10)}, 0);
  Load(2, 1, 1, {Rgba(200, 10, 10, 128)}, SPRITE_ALPHA);
  Load(3, 2, 1, Picture({"rb"}, {{'r', Rgba(255, 0, 0)}, {'b', Rgba(0, 0, 255)}}), 0);
  Load(4, 2, 1, Picture({"rt"}, {{'r', Rgba(255, 0, 0, 128)}, {'t', Rgba(0, 0, 0, 0)}}),
       SPRITE_ALPHA);
  const int32_t green = MakeRgb(0, 255, 0);
  struct Case {
    const char* what;
    int sprite, intensity;
    bool tinted;
    uint32_t expected;
  };
  const Case cases[] = {
      {"half intensity", 1, 128, false, Rgb(227, 132, 132)},
      {"alpha times intensity", 2, 128, false, Rgb(241, 194, 194)},
      {"intensity 0 shows nothing", 1, 0, false, kWhite},
      {"intensity above 255 is full", 1, 400, false, Rgb(200, 10, 10)},
      {"intensity 1", 1, 1, false, Rgb(255, 254, 254)},
      {"tint replaces red", 3, 255, true, Rgb(0, 255, 0)},
      {"tint at half intensity", 3, 128, true, Rgb(127, 255, 127)},
      {"tint keeps partial alpha", 4, 255, true, Rgb(127, 255, 127)},
  };
  for (const Case& c : cases) {
    ClearBackBuffer(int32_t(kWhite));
    if (c.tinted) {
      BlitSpriteTinted(c.sprite, 0, 0, c.intensity, green);
    } else {
      BlitSpriteAlpha(c.sprite, 0, 0, c.intensity);
    }
    EXPECT_EQ(At(0, 0), c.expected) << c.what;
  }
  // Tint: the blue pixel turns green too; the transparent pixel of 4 stays white.
  ClearBackBuffer(int32_t(kWhite));
  BlitSpriteTinted(3, 0, 0, 255, green);
  BlitSpriteTinted(4, 0, 1, 255, green);
  EXPECT_EQ(At(1, 0), Rgb(0, 255, 0));
  EXPECT_EQ(At(1, 1), kWhite);
}

TEST_F(Draw, OpaqueCopyOverwritesEvenBlack) {
  Load(1, 2, 1, Picture({".#"}), 0);
  BlitSprite(1, 5, 5);
  EXPECT_EQ(At(5, 5), 0u);
  EXPECT_EQ(At(6, 5), kWhite);
  ClearBackBuffer(MakeRgb(1, 2, 3));
  EXPECT_EQ(At(0, 0), Rgb(1, 2, 3));
  BlitSprite(1, 0, 0);
  EXPECT_EQ(At(0, 0), 0u);
}

TEST_F(Draw, ScaledDrawsSampleNearestStoredPixel) {
  const uint32_t a = Rgba(10, 0, 0), b = Rgba(20, 0, 0), c = Rgba(30, 0, 0), d = Rgba(40, 0, 0);
  Load(1, 2, 2, {a, b, c, d}, 0);
  struct Case {
    int w, h;
    std::vector<const char*> rows;  // expected picture, one letter per pixel
  };
  const Case cases[] = {
      {4, 4, {"aabb", "aabb", "ccdd", "ccdd"}},
      {3, 3, {"aab", "aab", "ccd"}},
      {1, 1, {"a"}},
      {5, 2, {"aaabb", "cccdd"}},
  };
  for (const Case& k : cases) {
    ClearBackBuffer(int32_t(kWhite));
    ScaleSprite(1, k.w, k.h);
    BlitSpriteAlpha(1, 100, 200, 255);
    std::string got;
    for (int y = 0; y < k.h; ++y) {
      for (int x = 0; x < k.w; ++x) got += char('a' + (At(100 + x, 200 + y) & 255) / 10 - 1);
      got += '/';
    }
    std::string want;
    for (const char* r : k.rows) want += std::string(r) + "/";
    EXPECT_EQ(got, want) << k.w << "x" << k.h;
    EXPECT_EQ(At(100 + k.w, 200), kWhite);
    EXPECT_EQ(At(100, 200 + k.h), kWhite);
  }
  EXPECT_EQ(MeasureSpriteWidth(1), 5);
  // A zero width or height draws nothing.
  ClearBackBuffer(int32_t(kWhite));
  ScaleSprite(1, 0, 5);
  BlitSpriteAlpha(1, 0, 0, 255);
  ScaleSprite(1, 5, 0);
  BlitSpriteAlpha(1, 0, 0, 255);
  EXPECT_EQ(Count(kWhite, 0, 0, 8, 8), 64);
}

TEST_F(Draw, PartlyOffScreenDrawsAreClipped) {
  const uint32_t a = Rgba(10, 0, 0), b = Rgba(20, 0, 0), c = Rgba(30, 0, 0), d = Rgba(40, 0, 0);
  Load(1, 2, 2, {a, b, c, d}, 0);
  BlitSpriteAlpha(1, -1, -1, 255);
  EXPECT_EQ(At(0, 0), Rgb(40, 0, 0));
  EXPECT_EQ(At(1, 0), kWhite);
  BlitSpriteAlpha(1, 1023, 767, 255);
  EXPECT_EQ(At(1023, 767), Rgb(10, 0, 0));
  // Far away: nothing, and no crash.
  BlitSpriteAlpha(1, 4000, -2300, 255);
  BlitSpriteAlpha(1, -2147483647, 2147483647, 255);
  ScaleSprite(1, 2147483647, 2147483647);
  BlitSpriteAlpha(1, -2147483647, -2147483647, 255);  // ends at 0: off screen
  EXPECT_EQ(At(500, 500), kWhite);
  BlitSpriteAlpha(1, -1000, -1000, 255);  // covers the screen with stored pixel a
  EXPECT_EQ(At(500, 500), Rgb(10, 0, 0));
  EXPECT_EQ(At(1023, 767), Rgb(10, 0, 0));
}

TEST_F(Draw, RotationTurnsClockwiseAboutTheCentreFromTheNextDraw) {
  // 4 x 2: letters a..h, row by row.
  std::vector<uint32_t> px;
  for (int i = 1; i <= 8; ++i) px.push_back(Rgba(uint32_t(i * 10), 0, 0));
  Load(1, 4, 2, px, 0);
  const auto letter = [](uint32_t p) { return p == kWhite ? '-' : char('a' + (p & 255) / 10 - 1); };
  const auto window = [&](int x0, int y0, int w, int h) {
    std::string s;
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) s += letter(At(x, y));
      s += '/';
    }
    return s;
  };
  BlitSpriteAlpha(1, 100, 100, 255);
  SetSpriteAngle(1, 90, ANGLE_SET);  // after the draw: the picture already drawn is unturned
  EXPECT_EQ(window(100, 99, 4, 4), "----/abcd/efgh/----/");
  ClearBackBuffer(int32_t(kWhite));
  BlitSpriteAlpha(1, 100, 100, 255);
  // Centre (102, 101): the top row now runs down the right, the left end at the top.
  EXPECT_EQ(window(100, 99, 4, 4), "-ea-/-fb-/-gc-/-hd-/");

  struct Case {
    double first;
    int mode;
    double second;
    const char* expected;
  };
  const Case cases[] = {
      {45, ANGLE_ADD, 45, "-ea-/-fb-/-gc-/-hd-/"},      // add
      {10, ANGLE_SET, 90, "-ea-/-fb-/-gc-/-hd-/"},      // set replaces
      {90, 2, 90, "----/hgfe/dcba/----/"},              // any non-zero mode adds
      {450, ANGLE_ADD, 0, "-ea-/-fb-/-gc-/-hd-/"},      // beyond a turn
      {-90, ANGLE_ADD, 0, "-dh-/-cg-/-bf-/-ae-/"},      // anticlockwise
      {720, ANGLE_ADD, 0, "----/abcd/efgh/----/"},      // whole turns
  };
  for (const Case& c : cases) {
    SetSpriteAngle(1, c.first, ANGLE_SET);
    SetSpriteAngle(1, c.second, c.mode);
    ClearBackBuffer(int32_t(kWhite));
    BlitSpriteAlpha(1, 100, 100, 255);
    EXPECT_EQ(window(100, 99, 4, 4), c.expected) << c.first << " then " << c.second;
  }
  // Stored reduced to one turn, so endless spinning loses no precision.
  SetSpriteAngle(1, -90, ANGLE_SET);
  for (int i = 0; i < 100000; ++i) SetSpriteAngle(1, 3600.0, ANGLE_ADD);
  EXPECT_DOUBLE_EQ(harness::SpritesInUse()[0].angle, 270.0);
  SetSpriteAngle(1, std::nan(""), ANGLE_SET);
  BlitSpriteAlpha(1, 100, 100, 255);  // no crash
}

TEST_F(Draw, CullingUsesTheUnrotatedRectangle) {
  Load(1, 10, 100, std::vector<uint32_t>(1000, Rgba(50, 60, 70)), 0);
  SetSpriteAngle(1, 90, ANGLE_SET);
  // Unrotated it spans x -10..-1: off screen, although turned it would reach x 44.
  BlitSpriteAlpha(1, -10, 300, 255);
  EXPECT_EQ(Count(kWhite), 1024 * 768);
  // One column further right the unrotated rectangle touches the screen: drawn turned.
  BlitSpriteAlpha(1, -9, 300, 255);
  EXPECT_EQ(At(40, 350), Rgb(50, 60, 70));
  EXPECT_EQ(At(0, 300), kWhite);
  EXPECT_EQ(Count(Rgb(50, 60, 70)), 46 * 10);
}

TEST_F(Draw, TurnedDrawsCoverTheirArea) {
  Load(1, 40, 20, std::vector<uint32_t>(800, Rgba(50, 60, 70)), 0);
  ScaleSprite(1, 80, 40);
  for (double angle : {0.0, 30.0, 45.0, 90.0, 135.0, 180.0, 333.0}) {
    ClearBackBuffer(int32_t(kWhite));
    SetSpriteAngle(1, angle, ANGLE_SET);
    BlitSpriteAlpha(1, 400, 300, 255);
    EXPECT_NEAR(Count(Rgb(50, 60, 70)), 80 * 40, 80) << angle;
    EXPECT_EQ(At(440, 320), Rgb(50, 60, 70)) << angle;  // the centre
  }
}

TEST_F(Draw, CopiesTakeTheStoredPictureAndStayIndependent) {
  std::vector<uint32_t> px(8 * 4, Rgba(200, 10, 10, 128));
  px[0] = Rgba(0, 0, 0, 255);
  Load(1, 8, 4, px, SPRITE_ALPHA | SPRITE_PIXEL_MASK);
  Load(9, 1, 1, Picture({"#"}), SPRITE_PIXEL_MASK);
  ScaleSprite(1, 2, 2);
  SetSpriteAngle(1, 30, ANGLE_SET);
  CloneSprite(1, 2, SPRITE_ALPHA);
  CloneSprite(1, 3);  // the source's mode
  ScaleSprite(2, 16, 8);
  for (const harness::SpriteInfo& i : harness::SpritesInUse()) {
    if (i.number == 1) {
      EXPECT_EQ(i.displayWidth, 2);
    }
    if (i.number == 2) {
      EXPECT_EQ(i.displayWidth, 16);
    }
    if (i.number == 3) {
      EXPECT_EQ(i.storedWidth, 8);
      EXPECT_EQ(i.displayWidth, 8);
      EXPECT_EQ(i.displayHeight, 4);
      EXPECT_EQ(i.angle, 0.0);
      EXPECT_EQ(i.mode, SPRITE_ALPHA | SPRITE_PIXEL_MASK);
    }
  }
  // Mode 12 -> 8 keeps every pixel and drops the mask.
  std::vector<uint32_t> p1, p2;
  ASSERT_TRUE(harness::SpritePixels(1, nullptr, nullptr, &p1));
  ASSERT_TRUE(harness::SpritePixels(2, nullptr, nullptr, &p2));
  EXPECT_EQ(p1, p2);
  EXPECT_EQ(SpritesTouchPixels(2, 0, 0, 9, 0, 0), 0);
  EXPECT_EQ(SpritesTouchPixels(3, 0, 0, 9, 1, 0), 0);  // alpha 128: not solid
  EXPECT_EQ(SpritesTouchPixels(3, 0, 0, 9, 0, 0), 1);  // opaque black: solid
  // Copy of a mode-0 picture as mode 4 gains a mask.
  CloneSprite(9, 4, 0);
  CloneSprite(4, 5, SPRITE_PIXEL_MASK);
  EXPECT_EQ(SpritesTouchPixels(4, 0, 0, 9, 0, 0), 0);
  EXPECT_EQ(SpritesTouchPixels(5, 0, 0, 9, 0, 0), 1);
  // A copy of an empty number leaves the target empty.
  CloneSprite(77, 5);
  EXPECT_EQ(MeasureSpriteWidth(5), 0);
  // Replacing the source leaves the copy as it was.
  Load(1, 3, 3, std::vector<uint32_t>(9, Rgba(1, 2, 3)), 0);
  ASSERT_TRUE(harness::SpritePixels(2, nullptr, nullptr, &p2));
  EXPECT_EQ(p1, p2);
}

TEST_F(Draw, PaintedSpritesAreWhiteOnTransparent) {
  // The glyph "1": 3C 04 04 ... 3F, bit 0x20 leftmost.
  const int rows[11] = {0x3C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x3F};
  CreateBlankSprite(2001, 6, 11);
  CloneSprite(2001, 2011);  // made before painting: stays blank
  BeginSpritePainting(2001);
  int painted = 0;
  for (int y = 0; y < 11; ++y) {
    for (int x = 0; x < 6; ++x) {
      if (rows[y] & (0x20 >> x)) PaintPixel(x, y), ++painted;
    }
  }
  PaintPixel(6, 0);   // outside: ignored
  PaintPixel(-1, 3);  // outside: ignored
  EndSpritePainting();
  PaintPixel(0, 10);  // outside a bracket: ignored
  CloneSprite(2001, 2012);
  ScaleSprite(2012, 12, 22);
  ClearBackBuffer(0);
  BlitSpriteAlpha(2001, 0, 0, 255);
  BlitSpriteAlpha(2011, 20, 0, 255);
  BlitSpriteAlpha(2012, 40, 0, 255);
  EXPECT_EQ(Count(kWhite, 0, 0, 20, 20), painted);
  EXPECT_EQ(Count(kWhite, 20, 0, 40, 20), 0);
  EXPECT_EQ(Count(kWhite, 40, 0, 60, 30), painted * 4);
  EXPECT_EQ(At(0, 0), kWhite);
  EXPECT_EQ(At(4, 0), 0u);
  EXPECT_EQ(At(0, 1), 0u);
  EXPECT_EQ(At(0, 10), kWhite);
  // A painted picture has no alpha channel and no mask.
  Load(9, 1, 1, Picture({"#"}), SPRITE_PIXEL_MASK);
  EXPECT_EQ(SpritesTouchPixels(2001, 0, 0, 9, 2, 0), 0);
  CloneSprite(2001, 2013, SPRITE_PIXEL_MASK | SPRITE_ALPHA);
  EXPECT_EQ(SpritesTouchPixels(2013, 0, 0, 9, 2, 0), 1);
  EXPECT_EQ(SpritesTouchPixels(2013, 0, 0, 9, 0, 1), 0);
}

TEST_F(Draw, EmptyAndBadNumbersDoNothing) {
  for (int n : {0, -1, 5, 6032, 1 << 30}) {
    BlitSprite(n, 0, 0);
    BlitSpriteAlpha(n, 0, 0, 255);
    BlitSpriteTinted(n, 0, 0, 255, 0);
    ScaleSprite(n, 5, 5);
    SetSpriteAngle(n, 5, ANGLE_SET);
    EXPECT_EQ(MeasureSpriteWidth(n), 0) << n;
    CloneSprite(n, 6);
    BeginSpritePainting(n);
    PaintPixel(0, 0);
    EndSpritePainting();
  }
  EXPECT_EQ(Count(kWhite), 1024 * 768);
  EXPECT_TRUE(harness::SpritesInUse().empty());
  // Pictures that cannot be read leave the number empty, and free what it held.
  std::vector<uint8_t> good = fixtures::MakePng(2, 2, std::vector<uint32_t>(4, Rgba(5, 5, 5)));
  const std::vector<uint8_t> truncated(good.begin(), good.begin() + 20);
  const std::vector<uint8_t> garbage(100, 7);
  ASSERT_EQ(LoadSpriteFromMemory(6031, good.data(), good.size(), 0), 1);
  EXPECT_EQ(LoadSpriteFromMemory(6031, truncated.data(), truncated.size(), 0), 0);
  EXPECT_EQ(MeasureSpriteWidth(6031), 0);
  EXPECT_EQ(LoadSpriteFromMemory(6031, garbage.data(), garbage.size(), 0), 0);
  EXPECT_EQ(LoadSpriteFromMemory(6031, nullptr, 0, 0), 0);
  EXPECT_EQ(LoadSpriteFromMemory(6032, good.data(), good.size(), 0), 0);
  CreateBlankSprite(10, 0, 5);
  EXPECT_EQ(MeasureSpriteWidth(10), 0);
  // Damaged picture data behind a valid header: nothing is drawn, it never collides.
  std::vector<uint8_t> damaged = good;
  for (size_t i = 41; i + 12 < damaged.size(); ++i) damaged[i] ^= 0x5A;
  LoadSpriteFromMemory(11, damaged.data(), damaged.size(), SPRITE_PIXEL_MASK);
  BlitSpriteAlpha(11, 0, 0, 255);
  EXPECT_EQ(Count(kWhite, 0, 0, 4, 4), 16);
  EXPECT_EQ(SpritesTouchPixels(11, 0, 0, 11, 0, 0), 0);
}

TEST_F(Draw, ReopeningTheScreenFreesEverySprite) {
  Load(1, 2, 2, std::vector<uint32_t>(4, Rgba(5, 5, 5)), 0);
  CreateBlankSprite(2000, 6, 11);
  OpenScreenInWindow(GetNativeWindowHandle(0), 0, 0, 1024, 768, 1, 0, 0);
  EXPECT_EQ(MeasureSpriteWidth(1), 0);
  EXPECT_EQ(MeasureSpriteWidth(2000), 0);
  EXPECT_TRUE(harness::SpritesInUse().empty());
  // The reopened screen still draws.
  Load(1, 2, 2, std::vector<uint32_t>(4, Rgba(5, 5, 5)), 0);
  ClearBackBuffer(int32_t(kWhite));
  BlitSpriteAlpha(1, 0, 0, 255);
  EXPECT_EQ(At(1, 1), Rgb(5, 5, 5));
}

}  // namespace

namespace {

// Full-screen pictures drawn over a fresh clear wait to be made in one sweep: whatever the
// mix of intensities, copies, heights and later draws, the buffer must read exactly as if
// every draw had been made at once, one after another.
TEST_F(Draw, PicturesLaidOverTheClearMatchDrawsMadeOneByOne) {
  const auto grain = [](int w, int h, uint32_t seed, bool withBlack, uint32_t alpha) {
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    uint32_t s = seed;
    for (uint32_t& p : px) {
      s = s * 1664525u + 1013904223u;
      p = Rgba((s >> 8) & 255, (s >> 16) & 255, (s >> 24) | 1, alpha);
    }
    if (withBlack) px[size_t(w) * 7 + 5] = Rgba(0, 0, 0);
    return px;
  };
  Load(1, 1024, 608, grain(1024, 608, 1, false, 255), 0);
  Load(2, 1024, 608, grain(1024, 608, 2, false, 17), 0);  // alpha ignored: opaque
  Load(3, 1024, 608, grain(1024, 608, 3, true, 255), 0);  // one exact black: transparent there
  Load(4, 1024, 608, grain(1024, 608, 4, false, 255), SPRITE_ALPHA);
  Load(5, 1024, 160, grain(1024, 160, 5, false, 255), 0);
  Load(6, 1024, 768, grain(1024, 768, 6, false, 200), SPRITE_ALPHA);  // blends by its alpha
  Load(9, 1, 1, {Rgba(0, 0, 0)}, 0);  // transparent: drawing it only makes the clear happen
  struct Step {
    int sprite, intensity;
    bool copy;
  };
  const std::vector<std::vector<Step>> cases = {
      {{1, 254, false}},
      {{1, 140, false}, {2, 115, false}},
      {{1, 0, false}, {2, 255, false}},
      {{2, 255, true}, {1, 3, false}, {4, 128, false}, {1, 250, false}},
      {{3, 254, false}, {1, 100, false}},
      {{1, 90, false}, {5, 255, true}},
      {{6, 255, false}, {1, 77, false}},
      {{1, 200, false}, {2, 60, false}, {5, 255, false}},
  };
  // Drawn over the pictures, different in every pass: plain, smaller, turned.
  Load(10, 60, 40, grain(60, 40, 7, true, 255), SPRITE_ALPHA);
  Load(11, 60, 40, grain(60, 40, 8, false, 90), SPRITE_ALPHA);
  const auto drawOver = [](int pass) {
    BlitSpriteAlpha(10, 100 + 37 * pass, 50 + 11 * pass, 200);
    ScaleSprite(11, 30, 20);
    BlitSpriteAlpha(11, -10 + 300 * pass, 590, 255);
    SetSpriteAngle(10, 33.0 * pass + 10.0, ANGLE_SET);
    BlitSpriteAlpha(10, 990, 100 * pass, 255);
    SetSpriteAngle(10, 0.0, ANGLE_SET);
    BlitSpriteAlpha(9, 3, 700, 255);
  };
  const uint32_t colours[] = {kWhite, 0, Rgb(1, 2, 3)};
  constexpr int kPasses = 3;  // the same pictures pass after pass, as in a room
  for (size_t c = 0; c < cases.size(); ++c) {
    for (uint32_t colour : colours) {
      std::vector<uint32_t> laid[kPasses], oneByOne[kPasses];
      for (int way = 0; way < 2; ++way) {
        for (int pass = 0; pass < kPasses; ++pass) {
          if (way == 1) {
            // A clear of another colour first, so this one is made in full.
            ClearBackBuffer(int32_t(colour ^ 1));
            BlitSpriteAlpha(9, 0, 0, 255);
          }
          ClearBackBuffer(int32_t(colour));
          if (way == 1) BlitSpriteAlpha(9, 0, 0, 255);
          for (const Step& s : cases[c]) {
            if (s.copy) {
              BlitSprite(s.sprite, 0, 0);
            } else {
              BlitSpriteAlpha(s.sprite, 0, 0, s.intensity);
            }
          }
          drawOver(pass);
          std::vector<uint32_t>& out = way == 0 ? laid[pass] : oneByOne[pass];
          for (int y = 0; y < 768; ++y) {
            for (int x = 0; x < 1024; ++x) out.push_back(At(x, y));
          }
        }
      }
      for (int pass = 0; pass < kPasses; ++pass) {
        ASSERT_EQ(laid[pass], oneByOne[pass]) << "case " << c << " colour " << colour << " pass " << pass;
      }
    }
  }
  // Turned, scaled or moved pictures are drawn as they come, over the clear.
  ClearBackBuffer(int32_t(kWhite));
  ScaleSprite(1, 1024, 300);
  BlitSpriteAlpha(1, 0, 0, 255);
  EXPECT_EQ(At(0, 400), kWhite);
  ClearBackBuffer(int32_t(kWhite));
  ScaleSprite(1, 1024, 608);
  SetSpriteAngle(1, 90.0, ANGLE_SET);
  BlitSpriteAlpha(1, 0, 0, 255);
  EXPECT_EQ(At(0, 0), kWhite);
  EXPECT_NE(At(512, 304), kWhite);
}

}  // namespace

namespace {

// A sprite drawn smaller than stored is drawn from a copy at its shown size that skips each
// row's transparent ends; every pixel must still be the nearest stored one, blended as any.
TEST_F(Draw, SmallerDrawsShowTheNearestStoredPixelBlended) {
  const int w = 37, h = 23;
  std::vector<uint32_t> px;
  uint32_t seed = 5;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const uint32_t kind = seed >> 29;
      // Transparent margins of varying width, holes, partial and full alpha.
      const bool margin = x < (y % 7) || x >= w - (y % 5) || y == 4;
      const uint32_t a = margin || kind == 0 ? 0 : kind < 4 ? 255 : (seed >> 8) & 255;
      px.push_back(Rgba((seed >> 10) & 255, (seed >> 18) & 255, 40, a));
    }
  }
  Load(1, w, h, px, SPRITE_ALPHA);
  Load(2, w, h, px, SPRITE_PIXEL_MASK);
  const auto div255 = [](uint32_t v) { return (2 * v + 255) / 510; };
  struct Case {
    int sprite, dw, dh, x, y, intensity;
    bool tint;
  };
  const Case cases[] = {
      {1, 20, 13, 5, 7, 255, false},  {1, 20, 13, -6, -3, 200, false},
      {1, 36, 23, 1010, 760, 99, false}, {1, 1, 1, 0, 0, 255, false},
      {2, 11, 17, 50, 60, 255, false},  {2, 30, 5, 3, 3, 128, true},
      {1, 37, 9, -30, 100, 77, true},
  };
  const uint32_t tint = Rgb(10, 200, 30);
  for (const Case& c : cases) {
    ClearBackBuffer(int32_t(kWhite));
    ScaleSprite(c.sprite, c.dw, c.dh);
    if (c.tint) {
      BlitSpriteTinted(c.sprite, c.x, c.y, c.intensity, int32_t(tint));
    } else {
      BlitSpriteAlpha(c.sprite, c.x, c.y, c.intensity);
    }
    std::vector<uint32_t> stored;
    ASSERT_TRUE(harness::SpritePixels(c.sprite, nullptr, nullptr, &stored));
    for (int r = -1; r <= c.dh; ++r) {
      for (int col = -1; col <= c.dw; ++col) {
        const int sx = c.x + col, sy = c.y + r;
        if (sx < 0 || sy < 0 || sx >= 1024 || sy >= 768) continue;
        uint32_t want = kWhite;
        if (r >= 0 && r < c.dh && col >= 0 && col < c.dw) {
          const uint32_t s = stored[size_t(r * h / c.dh) * w + size_t(col * w / c.dw)];
          const uint32_t colour = c.tint ? tint : s;
          const uint32_t a = div255((s >> 24) * uint32_t(c.intensity));
          want = 0;
          for (int ch = 0; ch < 3; ++ch) {
            const uint32_t v = (colour >> (8 * ch)) & 255;
            want |= div255(v * a + 255 * (255 - a)) << (8 * ch);
          }
        }
        ASSERT_EQ(At(sx, sy), want) << c.dw << "x" << c.dh << " at " << col << "," << r;
      }
    }
  }
}

}  // namespace
