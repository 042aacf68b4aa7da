// Pictures decoded on first use behave exactly as pictures decoded at load, however small
// the decode cache, and the cache stays within its bound.
#include <cstdint>

#include "gfx_fixtures.h"
#include "platform/picture_cache.h"

namespace {

using fixtures::Load;
using fixtures::Pattern;
using fixtures::PngKind;
using fixtures::Rgba;

struct Outcome {
  std::vector<uint32_t> frame;
  std::vector<int> contacts;
  std::vector<int> widths;
  bool operator==(const Outcome&) const = default;
};

// One pass of everything a game does with sprites: loads in every mode and kind, copies,
// painted sprites, scaled, turned, tinted and opaque draws, collision tests.
// With `ahead`, the pictures are lasting bytes and are asked to be decoded ahead.
Outcome Scenario(bool ahead = false) {
  static std::vector<std::vector<uint8_t>> lasting;
  const PngKind kinds[] = {PngKind::Rgba, PngKind::Rgb, PngKind::PaletteTrns, PngKind::Gray};
  const int modes[] = {0, SPRITE_PIXEL_MASK, SPRITE_ALPHA, SPRITE_ALPHA | SPRITE_PIXEL_MASK};
  for (int n = 1; n <= 16; ++n) {
    const int w = 9 + n * 3, h = 7 + n * 2;
    if (ahead) {
      lasting.push_back(fixtures::MakePng(w, h, Pattern(w, h, uint32_t(n)), kinds[(n / 4) % 4]));
      const std::vector<uint8_t>& png = lasting.back();
      harness::DeclareLastingBytes(png.data(), png.size());
      EXPECT_EQ(LoadSpriteFromMemory(n, png.data(), png.size(), modes[n % 4]), 1);
    } else {
      EXPECT_EQ(Load(n, w, h, Pattern(w, h, uint32_t(n)), modes[n % 4], kinds[(n / 4) % 4]), 1);
    }
  }
  CloneSprite(4, 20, SPRITE_ALPHA);
  CloneSprite(5, 21);
  CreateBlankSprite(30, 6, 11);
  BeginSpritePainting(30);
  for (int i = 0; i < 11; ++i) PaintPixel(i % 6, i);
  EndSpritePainting();
  CloneSprite(30, 31, SPRITE_PIXEL_MASK);
  ScaleSprite(31, 28, 29);
  if (ahead) {
    std::vector<int> all;
    for (int n = 0; n <= 32; ++n) all.push_back(n);
    PrepareSprites(all.data(), int(all.size()));
  }
  Outcome out;
  ClearBackBuffer(0xFFFFFF);
  for (int n = 1; n <= 16; ++n) {
    ScaleSprite(n, 20 + n * 5, 60 - n * 2);
    SetSpriteAngle(n, n % 3 == 0 ? 0.0 : n * 37.5, ANGLE_SET);
    const int x = (n * 97) % 900, y = (n * 53) % 700;
    if (n % 4 == 0) {
      BlitSpriteTinted(n, x, y, 200, MakeRgb(10, 200, 30));
    } else if (n % 5 == 0) {
      BlitSprite(n, x, y);
    } else {
      BlitSpriteAlpha(n, x, y, 90 + n * 10);
    }
  }
  BlitSpriteAlpha(20, 10, 10, 255);
  BlitSpriteAlpha(21, 200, 10, 255);
  BlitSpriteTinted(31, 300, 300, 255, MakeRgb(255, 0, 0));
  const int masked[] = {1, 5, 3, 7, 9, 11, 13, 15, 21, 31};
  for (int a : masked) {
    for (int b : masked) {
      for (int dx = -40; dx <= 40; dx += 8) {
        out.contacts.push_back(SpritesTouchPixels(a, 100, 100, b, 100 + dx, 103 - dx / 2));
      }
    }
  }
  for (int n = 1; n <= 31; ++n) out.widths.push_back(MeasureSpriteWidth(n));
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) out.frame.push_back(harness::BackBufferPixel(x, y));
  }
  return out;
}

class Lazy : public fixtures::Screen {};

TEST_F(Lazy, SameResultsAsDecodingAtLoad) {
  harness::SetEagerDecode(true);
  const Outcome eager = Scenario();
  OpenScreenInWindow(GetNativeWindowHandle(0), 0, 0, 1024, 768, 1, 0, 0);
  harness::SetEagerDecode(false);
  const Outcome lazy = Scenario();
  OpenScreenInWindow(GetNativeWindowHandle(0), 0, 0, 1024, 768, 1, 0, 0);
  harness::SetDecodeCacheLimit(1);  // every use decodes again
  const Outcome starved = Scenario();
  EXPECT_TRUE(eager == lazy);
  EXPECT_TRUE(eager == starved);
  EXPECT_GT(std::count(eager.contacts.begin(), eager.contacts.end(), 1), 20);
  EXPECT_GT(std::count(eager.contacts.begin(), eager.contacts.end(), 0), 20);
}

// Worker threads decode what was asked for; every draw, test and size reads as before.
TEST_F(Lazy, PicturesDecodedAheadGiveTheSameResults) {
  harness::SetEagerDecode(true);
  const Outcome eager = Scenario();
  harness::SetEagerDecode(false);
  for (size_t limit : {size_t(0), size_t(1)}) {
    OpenScreenInWindow(GetNativeWindowHandle(0), 0, 0, 1024, 768, 1, 0, 0);
    harness::SetDecodeCacheLimit(limit);
    EXPECT_TRUE(eager == Scenario(true)) << "cache limit " << limit;
  }
}

TEST_F(Lazy, DecodingAheadChangesNothingTheGameCanSee) {
  static std::vector<uint8_t> good = fixtures::MakePng(64, 48, Pattern(64, 48, 9));
  static std::vector<uint8_t> damaged = good;
  for (size_t i = 41; i + 12 < damaged.size(); ++i) damaged[i] = uint8_t(damaged[i] ^ 0x5A);
  harness::DeclareLastingBytes(good.data(), good.size());
  harness::DeclareLastingBytes(damaged.data(), damaged.size());
  LoadSpriteFromMemory(1, good.data(), good.size(), SPRITE_PIXEL_MASK);
  LoadSpriteFromMemory(2, damaged.data(), damaged.size(), 0);
  const int asked[] = {2, 1, 2, -5, 0, 7000, 99};
  PrepareSprites(asked, 7);
  PrepareSprites(nullptr, 3);
  PrepareSprites(asked, 7);
  // A damaged picture is found out at its first draw, as without decoding ahead.
  EXPECT_EQ(MeasureSpriteWidth(2), 64);
  ClearBackBuffer(0xFFFFFF);
  BlitSpriteAlpha(2, 0, 0, 255);
  EXPECT_EQ(MeasureSpriteWidth(2), 0);
  EXPECT_EQ(harness::BackBufferPixel(5, 5), 0xFFFFFFu);
  EXPECT_EQ(SpritesTouchPixels(1, 0, 0, 1, 3, 3), 1);
  // Jobs still queued or under way when everything is released.
  for (int n = 10; n < 40; ++n) LoadSpriteFromMemory(n, good.data(), good.size(), n % 2 ? 8 : 0);
  std::vector<int> many;
  for (int n = 10; n < 40; ++n) many.push_back(n);
  PrepareSprites(many.data(), int(many.size()));
  harness::Reset();
  harness::Configure({});
  // With decoding ahead off, asking does nothing.
  harness::SetDecodeAhead(false);
  StartPlatform(PLATFORM_BASE);
  StartPlatform(PLATFORM_MEDIA);
  OpenGameWindow(0, 0, 0, 1024, 768, u" test", WINDOW_STANDARD_CENTRED);
  OpenScreenInWindow(GetNativeWindowHandle(0), 0, 0, 1024, 768, 1, 0, 0);
  harness::DeclareLastingBytes(good.data(), good.size());
  LoadSpriteFromMemory(1, good.data(), good.size(), 0);
  PrepareSprites(asked, 7);
  ClearBackBuffer(0xFFFFFF);
  EXPECT_EQ(harness::DecodeCacheBytes(), 0u);
}

TEST_F(Lazy, CacheStaysWithinItsBoundAndSurvivesAScreenReopen) {
  const std::vector<uint32_t> px = Pattern(32, 32, 3);
  const std::vector<uint8_t> png = fixtures::MakePng(32, 32, px);
  harness::DeclareLastingBytes(png.data(), png.size());
  harness::SetDecodeCacheLimit(10000);  // two 32x32 pictures at 4096 bytes each
  for (int n = 1; n <= 20; ++n) {
    LoadSpriteFromMemory(n, png.data(), png.size(), n % 2 == 0 ? SPRITE_ALPHA : 0);
    BlitSpriteAlpha(n, n * 40, 0, 255);
    EXPECT_LE(harness::DecodeCacheBytes(), 10000u);
  }
  EXPECT_EQ(harness::DecodeCacheBytes(), 8192u);  // one picture per alpha rule, shared
  OpenScreenInWindow(GetNativeWindowHandle(0), 0, 0, 1024, 768, 1, 0, 0);
  EXPECT_EQ(harness::DecodeCacheBytes(), 8192u);
  // Caller-owned bytes are copied at load: the buffer may go away at once.
  {
    std::vector<uint8_t> temp = fixtures::MakePng(4, 4, std::vector<uint32_t>(16, Rgba(9, 8, 7)));
    LoadSpriteFromMemory(1, temp.data(), temp.size(), 0);
    std::fill(temp.begin(), temp.end(), 0);
  }
  ClearBackBuffer(0xFFFFFF);
  BlitSpriteAlpha(1, 0, 0, 255);
  EXPECT_EQ(harness::BackBufferPixel(3, 3), fixtures::Rgb(9, 8, 7));
}

// Pictures kept beyond the limit because a list wants them go once no list names them.
TEST_F(Lazy, PicturesNoLongerWantedGoBackWithinTheLimit) {
  static const std::vector<std::vector<uint8_t>> pngs = [] {
    std::vector<std::vector<uint8_t>> out;
    for (uint32_t n = 0; n < 8; ++n) out.push_back(fixtures::MakePng(64, 64, Pattern(64, 64, n)));
    return out;
  }();
  harness::SetDecodeCacheLimit(20000);  // about one 64x64 picture
  std::vector<int> all;
  for (int n = 1; n <= 8; ++n) {
    const std::vector<uint8_t>& png = pngs[size_t(n - 1)];
    harness::DeclareLastingBytes(png.data(), png.size());
    LoadSpriteFromMemory(n, png.data(), png.size(), 0);
    all.push_back(n);
  }
  PrepareSprites(all.data(), int(all.size()));
  ClearBackBuffer(0xFFFFFF);
  for (int n : all) BlitSpriteAlpha(n, n * 70, 0, 255);
  EXPECT_EQ(harness::DecodeCacheBytes(), 8u * 64 * 64 * 4);
  PrepareSprites(nullptr, 0);
  EXPECT_LE(harness::DecodeCacheBytes(), 20000u);
}

// Bytes that may go away are never decoded ahead, whoever asks: neither queued for a worker,
// which could read them after they are gone, nor kept as wanted.
TEST_F(Lazy, BytesThatMayGoAwayAreNotDecodedAhead) {
  const std::vector<uint8_t> png = fixtures::MakePng(32, 32, Pattern(32, 32, 4));
  gfx::Source src;
  src.png = png.data();
  src.pngSize = png.size();
  src.w = src.h = 32;
  gfx::DecodeAhead({{&src, false, 0, 0, false}});
  ASSERT_NE(gfx::GetPixels(src, false), nullptr);
  gfx::SetCacheLimit(1);
  EXPECT_EQ(gfx::CacheBytes(), 0u);
}

}  // namespace
