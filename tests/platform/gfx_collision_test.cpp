// Box and pixel collision at displayed sizes.
#include "gfx_fixtures.h"

namespace {

using fixtures::Load;
using fixtures::Picture;
using fixtures::Rgba;

class Collision : public fixtures::Screen {};

TEST_F(Collision, BoxTestUsesStrictInequalitiesAndDisplayedSizes) {
  Load(1, 10, 10, std::vector<uint32_t>(100, Rgba(9, 9, 9)), 0);
  Load(2, 4, 4, std::vector<uint32_t>(16, Rgba(9, 9, 9)), 0);
  struct Case {
    const char* what;
    int w2, h2;  // display size of sprite 2 (-1: stored)
    int xb, yb;  // sprite 1 at (100, 100)
    int expected;
  };
  const Case cases[] = {
      {"touching on the right edge", -1, -1, 110, 100, 0},
      {"touching on the left edge", -1, -1, 96, 100, 0},
      {"touching the bottom edge", -1, -1, 100, 110, 0},
      {"one pixel overlap right", -1, -1, 109, 109, 1},
      {"one pixel overlap left", -1, -1, 97, 97, 1},
      {"zero size strictly inside", 0, 0, 105, 105, 1},
      {"zero size on the edge", 0, 0, 100, 105, 0},
      {"scaled up reaches", 20, 20, 81, 81, 1},
      {"scaled down misses", 1, 1, 99, 99, 0},
  };
  for (const Case& c : cases) {
    if (c.w2 >= 0) {
      ScaleSprite(2, c.w2, c.h2);
    } else {
      ScaleSprite(2, 4, 4);
    }
    EXPECT_EQ(SpritesOverlap(1, 100, 100, 2, c.xb, c.yb), c.expected) << c.what;
    EXPECT_EQ(SpritesOverlap(2, c.xb, c.yb, 1, 100, 100), c.expected) << c.what << " (swapped)";
  }
  // Rotation plays no part; an empty number never overlaps.
  ScaleSprite(2, 4, 4);
  SetSpriteAngle(2, 45, ANGLE_SET);
  EXPECT_EQ(SpritesOverlap(1, 100, 100, 2, 110, 100), 0);
  EXPECT_EQ(SpritesOverlap(1, 100, 100, 2, 109, 100), 1);
  EXPECT_EQ(SpritesOverlap(1, 100, 100, 3, 100, 100), 0);
  EXPECT_EQ(SpritesOverlap(3, 100, 100, 1, 100, 100), 0);
}

// A 4x4 mask with one solid pixel per quadrant corner:
//   row 0: X . . .
//   row 1: . . . .
//   row 2: . . . .
//   row 3: . . . X
TEST_F(Collision, PixelTestMapsDisplayedToStoredByIntegerPart) {
  Load(10, 4, 4, Picture({"#...", "....", "....", "...#"}), SPRITE_PIXEL_MASK);
  Load(11, 1, 1, Picture({"#"}), SPRITE_PIXEL_MASK);  // a one-pixel probe
  struct Case {
    int dw, dh;  // display size of the 4x4 sprite, placed at (0, 0)
    int px, py;  // probe position
    int expected;
  };
  const Case cases[] = {
      // Stored size: direct.
      {4, 4, 0, 0, 1}, {4, 4, 1, 0, 0}, {4, 4, 3, 3, 1}, {4, 4, 2, 3, 0},
      // Doubled: stored (0,0) covers displayed 0..1, stored (3,3) covers 6..7.
      {8, 8, 1, 1, 1}, {8, 8, 2, 1, 0}, {8, 8, 6, 6, 1}, {8, 8, 5, 6, 0}, {8, 8, 7, 7, 1},
      // Halved: displayed c shows stored 2c, so stored (3,3) is never shown.
      {2, 2, 0, 0, 1}, {2, 2, 1, 1, 0},
      // 3 wide: displayed 2 -> stored floor(2*4/3) = 2, not 3.
      {3, 3, 2, 2, 0}, {3, 3, 0, 0, 1},
      // 6 wide: displayed 5 -> stored floor(5*4/6) = 3.
      {6, 6, 5, 5, 1}, {6, 6, 4, 4, 0},
      // Outside the displayed rectangle.
      {4, 4, 4, 4, 0}, {4, 4, -1, 0, 0},
  };
  for (const Case& c : cases) {
    ScaleSprite(10, c.dw, c.dh);
    EXPECT_EQ(SpritesTouchPixels(10, 0, 0, 11, c.px, c.py), c.expected)
        << c.dw << "x" << c.dh << " probe " << c.px << "," << c.py;
    EXPECT_EQ(SpritesTouchPixels(11, c.px, c.py, 10, 0, 0), c.expected) << "swapped";
  }
  // The probe scaled up: only its own stored pixel, at any displayed size.
  ScaleSprite(10, 4, 4);
  ScaleSprite(11, 2, 2);
  EXPECT_EQ(SpritesTouchPixels(10, 0, 0, 11, 1, 1), 0);  // covers 1..2 x 1..2: all clear
  EXPECT_EQ(SpritesTouchPixels(10, 0, 0, 11, 2, 2), 1);  // covers 2..3 x 2..3: reaches (3,3)
  EXPECT_EQ(SpritesTouchPixels(11, 2, 2, 10, 0, 0), 1);
}

TEST_F(Collision, MaskFollowsTheFinalAlpha) {
  const uint32_t nearBlack = Rgba(1, 1, 1, 0);  // alpha 0 in the file: ignored under mode 4
  const uint32_t half = Rgba(200, 0, 0, 128);
  const uint32_t solid = Rgba(0, 0, 200, 255);
  Load(11, 1, 1, Picture({"#"}), SPRITE_PIXEL_MASK);
  Load(20, 3, 1, Picture({"abc"}, {{'a', nearBlack}, {'b', Rgba(0, 0, 0, 255)}, {'c', half}}),
       SPRITE_PIXEL_MASK);
  Load(21, 3, 1, Picture({"abc"}, {{'a', half}, {'b', solid}, {'c', Rgba(0, 0, 0, 255)}}),
       SPRITE_PIXEL_MASK | SPRITE_ALPHA);
  Load(22, 1, 1, Picture({"#"}), SPRITE_ALPHA);  // no mask
  struct Case {
    int sprite, x, expected;
  };
  const Case cases[] = {
      {20, 0, 1},  // (1,1,1) is solid however dark, whatever its alpha
      {20, 1, 0},  // exact black is not
      {20, 2, 1},  // partial alpha is ignored: opaque
      {21, 0, 0},  // alpha 128 is not solid
      {21, 1, 1},  // alpha 255 is
      {21, 2, 1},  // black with alpha 255 is solid when alpha is used
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpritesTouchPixels(c.sprite, 0, 0, 11, c.x, 0), c.expected)
        << "sprite " << c.sprite << " x " << c.x;
  }
  // Without a mask on either side there is no contact.
  EXPECT_EQ(SpritesTouchPixels(22, 0, 0, 11, 0, 0), 0);
  EXPECT_EQ(SpritesTouchPixels(11, 0, 0, 22, 0, 0), 0);
  EXPECT_EQ(SpritesTouchPixels(11, 0, 0, 99, 0, 0), 0);
}

TEST_F(Collision, PixelTestIgnoresRotationAndSeesTheLatestSize) {
  Load(10, 4, 4, Picture({"#...", "....", "....", "...."}), SPRITE_PIXEL_MASK);
  Load(11, 1, 1, Picture({"#"}), SPRITE_PIXEL_MASK);
  SetSpriteAngle(10, 180, ANGLE_SET);
  EXPECT_EQ(SpritesTouchPixels(10, 50, 50, 11, 50, 50), 1);
  EXPECT_EQ(SpritesTouchPixels(10, 50, 50, 11, 53, 53), 0);
  BlitSpriteAlpha(10, 50, 50, 255);
  ScaleSprite(10, 40, 40);  // set after a draw: a test in the same pass already sees it
  EXPECT_EQ(SpritesTouchPixels(10, 50, 50, 11, 59, 59), 1);
  EXPECT_EQ(SpritesTouchPixels(10, 50, 50, 11, 60, 50), 0);
}

// Pixel test against a per-pixel reference over random sizes and places, both ways round.
TEST_F(Collision, PixelTestAgreesWithPixelByPixelReference) {
  const std::vector<const char*> rowsA = {"#...#", ".#.#.", "..#..", ".....", "#....", "....#",
                                          ".#..."};
  const std::vector<const char*> rowsB = {"#..", "...", ".#.", "..#"};
  Load(1, 5, 7, Picture(rowsA), SPRITE_PIXEL_MASK);
  Load(2, 3, 4, Picture(rowsB), SPRITE_PIXEL_MASK);
  const auto solid = [](const std::vector<const char*>& rows, int w, int h, int dw, int dh,
                        int64_t cx, int64_t cy) {
    return rows[size_t(cy * h / dh)][cx * w / dw] == '#';
  };
  uint32_t seed = 12345;
  const auto next = [&](int n) {
    seed = seed * 1664525u + 1013904223u;
    return int((seed >> 8) % uint32_t(n));
  };
  int hits = 0;
  for (int trial = 0; trial < 400; ++trial) {
    const int dwa = 1 + next(12), dha = 1 + next(12), dwb = 1 + next(9), dhb = 1 + next(9);
    const int xb = next(20) - 8, yb = next(20) - 8;
    ScaleSprite(1, dwa, dha);
    ScaleSprite(2, dwb, dhb);
    int expected = 0;
    for (int y = std::max(0, yb); y < std::min(dha, yb + dhb); ++y) {
      for (int x = std::max(0, xb); x < std::min(dwa, xb + dwb); ++x) {
        expected |= solid(rowsA, 5, 7, dwa, dha, x, y) && solid(rowsB, 3, 4, dwb, dhb, x - xb, y - yb);
      }
    }
    hits += expected;
    ASSERT_EQ(SpritesTouchPixels(1, 0, 0, 2, xb, yb), expected) << "trial " << trial;
    ASSERT_EQ(SpritesTouchPixels(2, xb, yb, 1, 0, 0), expected) << "trial " << trial;
  }
  EXPECT_GT(hits, 40);
  EXPECT_LT(hits, 360);
  // Enormous display sizes are answered from the stored pixels, at once.
  ScaleSprite(1, 2000000000, 2000000000);
  ScaleSprite(2, 2000000000, 2000000000);
  EXPECT_EQ(SpritesTouchPixels(1, 0, 0, 2, 0, 0), 1);
  EXPECT_EQ(SpritesTouchPixels(1, -1000000000, 0, 2, 0, -100000000), 1);
}

}  // namespace
