// Decoding ahead under pressure: lists of pictures asked for and changed before the workers
// are done with the last, the same picture at several display sizes and load modes, draws of
// pictures never asked for, a cache small enough to evict. Every pixel and collision must
// come out as with every picture decoded at load.
#include <cstdint>
#include <random>
#include <vector>

#include "gfx_fixtures.h"

namespace {

using fixtures::Rgba;

// Smooth pictures decode slowly enough (large) to keep the workers busy across lists.
std::vector<uint32_t> Gradient(int w, int h, uint32_t seed) {
  std::vector<uint32_t> px(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t r = uint32_t(x + int(seed) * 40) & 255, g = uint32_t(y * 3) & 255;
      const uint32_t a = (x / 32 + y / 32 + int(seed)) % 5 == 0 ? 0 : 255;
      px[size_t(y) * size_t(w) + size_t(x)] = Rgba(r, g, seed * 50 & 255, a);
    }
  }
  return px;
}

struct Picture {
  std::vector<uint8_t> png;
  int w, h;
};

// Lasting bytes, as the embedded pack's are.
const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> all = [] {
    std::vector<Picture> out;
    for (uint32_t n = 0; n < 4; ++n) {
      const int w = 800 - int(n) * 64, h = 600 - int(n) * 48;
      out.push_back({fixtures::MakePng(w, h, Gradient(w, h, n)), w, h});
    }
    const fixtures::PngKind kinds[] = {fixtures::PngKind::Rgba, fixtures::PngKind::Rgb,
                                       fixtures::PngKind::PaletteTrns, fixtures::PngKind::Gray};
    for (uint32_t n = 0; n < 14; ++n) {
      const int w = 12 + int(n) * 13, h = 9 + int(n) * 11;
      out.push_back({fixtures::MakePng(w, h, fixtures::Pattern(w, h, n), kinds[n % 4]), w, h});
    }
    return out;
  }();
  return all;
}

constexpr int kSprites = 40;
const int kModes[] = {0, SPRITE_PIXEL_MASK, SPRITE_ALPHA, SPRITE_ALPHA | SPRITE_PIXEL_MASK};

struct Script {
  std::mt19937 rng;
  explicit Script(uint32_t seed) : rng(seed) {}
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
};

void LoadOne(Script& s, int n) {
  const std::vector<Picture>& pics = Pictures();
  if (n > 1 && s.Pick(0, 3) == 0) {
    // A copy: the same picture under another number, mode or size.
    CloneSprite(s.Pick(1, n - 1), n, kModes[s.Pick(0, 3)]);
    return;
  }
  const Picture& p = pics[size_t(s.Pick(0, int(pics.size()) - 1))];
  LoadSpriteFromMemory(n, p.png.data(), p.png.size(), kModes[s.Pick(0, 3)]);
}

void LoadAll(Script& s) {
  for (int n = 1; n <= kSprites; ++n) LoadOne(s, n);
}

// A display size smaller than stored (drawn from a shown copy), the stored one, or larger.
void Resize(Script& s, int n) {
  const int w = MeasureSpriteWidth(n);
  if (w == 0) return;
  switch (s.Pick(0, 3)) {
    case 0: ScaleSprite(n, std::max(1, w / s.Pick(2, 5)), s.Pick(1, 300)); break;
    case 1: ScaleSprite(n, s.Pick(1, 400), s.Pick(1, 400)); break;
    case 2: SetSpriteAngle(n, s.Pick(0, 1) == 0 ? 0.0 : s.Pick(1, 359), ANGLE_SET); break;
    default: break;
  }
}

void Prepare(Script& s) {
  std::vector<int> list;
  const int count = s.Pick(0, 30);
  for (int i = 0; i < count; ++i) list.push_back(s.Pick(-1, kSprites + 2));
  PrepareSprites(list.data(), int(list.size()));
}

uint64_t FrameHash() {
  uint64_t h = 1469598103934665603ull;
  for (uint32_t p : harness::BackBufferPixels()) h = (h ^ p) * 1099511628211ull;
  return h;
}

// One run of a seed's script; returns what the game could see: frames, contacts, widths.
std::vector<uint64_t> Play(uint32_t seed) {
  Script s(seed);
  std::vector<uint64_t> seen;
  LoadAll(s);
  for (int step = 0; step < 70; ++step) {
    switch (s.Pick(0, 9)) {
      case 0: case 1: Prepare(s); break;
      case 2: Resize(s, s.Pick(1, kSprites)); break;
      case 3: LoadOne(s, s.Pick(1, kSprites)); break;
      case 4: {
        static const size_t limits[] = {1, 200000, 3000000, 0};
        harness::SetDecodeCacheLimit(limits[s.Pick(0, 3)]);
        break;
      }
      case 5:
        if (s.Pick(0, 3) == 0) {
          // A title entry: every sprite is discarded and made again.
          OpenScreenInWindow(GetNativeWindowHandle(0), 0, 0, 1024, 768, 1, 0, 0);
          LoadAll(s);
        }
        break;
      default: {
        // Rooms in quick succession: a new list, then a pass drawing at once, asked for or not.
        if (s.Pick(0, 1) == 0) Prepare(s);
        ClearBackBuffer(0xFFFFFF);
        const int draws = s.Pick(1, 8);
        for (int i = 0; i < draws; ++i) {
          const int n = s.Pick(1, kSprites), x = s.Pick(-200, 900), y = s.Pick(-200, 700);
          switch (s.Pick(0, 2)) {
            case 0: BlitSprite(n, x, y); break;
            case 1: BlitSpriteAlpha(n, x, y, s.Pick(1, 255)); break;
            default: BlitSpriteTinted(n, x, y, s.Pick(1, 255), MakeRgb(200, 10, 90)); break;
          }
        }
        for (int i = 0; i < 4; ++i) {
          seen.push_back(uint64_t(SpritesTouchPixels(s.Pick(1, kSprites), s.Pick(0, 300),
                                                     s.Pick(0, 300), s.Pick(1, kSprites),
                                                     s.Pick(0, 300), s.Pick(0, 300))));
        }
        seen.push_back(FrameHash());
        break;
      }
    }
  }
  for (int n = 1; n <= kSprites; ++n) seen.push_back(uint64_t(MeasureSpriteWidth(n)));
  return seen;
}

class AheadStress : public fixtures::Screen {
 protected:
  void Reopen() {
    OpenScreenInWindow(GetNativeWindowHandle(0), 0, 0, 1024, 768, 1, 0, 0);
    harness::SetDecodeCacheLimit(0);
  }
};

TEST_F(AheadStress, ChangingListsGiveThePixelsOfDecodingAtLoad) {
  for (const Picture& p : Pictures()) harness::DeclareLastingBytes(p.png.data(), p.png.size());
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE(seed);
    harness::SetEagerDecode(true);
    Reopen();
    const std::vector<uint64_t> eager = Play(seed);
    harness::SetEagerDecode(false);
    Reopen();
    const std::vector<uint64_t> ahead = Play(seed);
    ASSERT_EQ(eager.size(), ahead.size());
    for (size_t i = 0; i < eager.size(); ++i) ASSERT_EQ(eager[i], ahead[i]) << "at " << i;
  }
}

// A picture asked for both as stored and as drawn smaller; the next list keeps only the
// smaller use while the workers are busy; both are drawn at once.
TEST_F(AheadStress, AUseLeftOutOfTheNextListIsStillDrawn) {
  // Copies of one picture at other addresses are other pictures to the cache.
  static const std::vector<std::vector<uint8_t>> big(
      4, fixtures::MakePng(1024, 768, Gradient(1024, 768, 3)));
  static const std::vector<uint8_t> small =
      fixtures::MakePng(64, 48, fixtures::Pattern(64, 48, 5));
  for (const std::vector<uint8_t>& b : big) harness::DeclareLastingBytes(b.data(), b.size());
  harness::DeclareLastingBytes(small.data(), small.size());
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    for (int n = 1; n <= 4; ++n) {
      LoadSpriteFromMemory(n, big[size_t(n - 1)].data(), big[size_t(n - 1)].size(), SPRITE_ALPHA);
    }
    LoadSpriteFromMemory(50, small.data(), small.size(), SPRITE_PIXEL_MASK);
    CloneSprite(50, 51);
    ScaleSprite(51, 32, 24);
    const int first[] = {1, 2, 3, 4, 50, 51}, second[] = {51};
    PrepareSprites(first, 6);
    PrepareSprites(second, 1);
    ClearBackBuffer(0xFFFFFF);
    BlitSpriteAlpha(50, 0, 0, 255);
    BlitSpriteAlpha(51, 100, 0, 255);
    EXPECT_EQ(SpritesTouchPixels(50, 0, 0, 51, 0, 0), 1);
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    ASSERT_TRUE(harness::SpritePixels(50, &w, &h, &px));
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) {
        const uint32_t p = px[size_t(y) * 64 + size_t(x)];
        // Loaded without alpha: black is transparent, every other pixel opaque.
        ASSERT_EQ(harness::BackBufferPixel(x, y), (p & 0xFFFFFFu) == 0 ? 0xFFFFFFu : p & 0xFFFFFFu)
            << x << "," << y;
      }
    }
    // The next room: everything asked for again, drawn at once.
    PrepareSprites(first, 6);
    ClearBackBuffer(0xFFFFFF);
    for (int n : first) BlitSpriteAlpha(n, 0, 0, 255);
  }
}

}  // namespace
