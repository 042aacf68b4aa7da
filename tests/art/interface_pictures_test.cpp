// The embedded interface, lettering and creature pictures obey the rules the game's
// drawing relies on: stored sizes, black keys, solid cores and clear middles.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/assets.h"
#include "core/catalogue.h"

namespace {

struct Picture {
  int width = 0, height = 0;
  bool alpha = false;         // the PNG has an alpha channel
  std::vector<uint8_t> rgba;  // straight RGBA; alpha 255 when the PNG has none
  const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
  bool black(int x, int y) const { return at(x, y)[0] == 0 && at(x, y)[1] == 0 && at(x, y)[2] == 0; }
};

// Reads the size and kind only, or the pixels too.
Picture Decode(int number, bool pixels = true) {
  Picture p;
  AssetBlob blob = EmbeddedPicture(number);
  if (blob.data == nullptr) return p;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, blob.data, blob.size)) return p;
  p.alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  if (!pixels) {
    p.width = int(image.width);
    p.height = int(image.height);
    png_image_free(&image);
    return p;
  }
  image.format = PNG_FORMAT_RGBA;
  p.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) return Picture{};
  p.width = int(image.width);
  p.height = int(image.height);
  return p;
}

TEST(InterfacePictures, EveryLoadedPictureHasItsStoredSizeAndKind) {
  for (const SpriteSpec& s : SpriteCatalogue()) {
    if (s.copyOf != 0 || s.painted || s.pictureOf != 0) continue;
    Picture p = Decode(s.number, false);
    ASSERT_GT(p.width, 0) << "no picture for " << s.number;
    EXPECT_EQ(p.width, s.width) << s.number;
    EXPECT_EQ(p.height, s.height) << s.number;
    EXPECT_EQ(p.alpha, !s.rgb) << s.number;
  }
}

// Tinted pictures show every non-black pixel in one colour, so soft edges would thicken
// the letters: each pixel is fully on or exactly black and clear.
TEST(InterfacePictures, TintedLetteringHasHardEdges) {
  std::vector<int> numbers = {868, 873, 876, 880, 886, 889, 890, 903, 910, 913, 921, 923,
                              932, 991, 994, 998, 999, 4500, 4505, 4506, 4507, 4508, 4509};
  for (int n = 3000; n <= 3025; ++n) numbers.push_back(n);
  for (int n = 4001; n <= 4041; ++n) numbers.push_back(n);
  for (int n : numbers) {
    Picture p = Decode(n);
    ASSERT_GT(p.width, 0) << n;
    int on = 0, soft = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const uint8_t* q = p.at(x, y);
        if (p.black(x, y) && q[3] == 0) continue;
        if (q[3] == 255 && !p.black(x, y)) ++on; else ++soft;
      }
    EXPECT_EQ(soft, 0) << n;
    EXPECT_GT(on, 0) << n << " is blank";
  }
}

TEST(InterfacePictures, CapitalsAreTwentySixDifferentGlyphs) {
  std::vector<Picture> glyphs;
  for (int n = 3000; n <= 3025; ++n) glyphs.push_back(Decode(n));
  for (size_t a = 0; a < glyphs.size(); ++a)
    for (size_t b = a + 1; b < glyphs.size(); ++b) {
      bool same = glyphs[a].rgba.size() == glyphs[b].rgba.size();
      for (size_t i = 0; same && i < glyphs[a].rgba.size(); ++i) same = glyphs[a].rgba[i] == glyphs[b].rgba[i];
      EXPECT_FALSE(same) << char('A' + a) << " and " << char('A' + b) << " look alike";
    }
}

// Black-keyed pictures saved with alpha: both readings agree, black exactly where clear.
TEST(InterfacePictures, KeyedPicturesAgreeWithTheirAlpha) {
  for (int n : {590, 751, 752, 753, 754, 755, 800, 802, 866, 872, 901, 4501, 4510, 4511, 4512}) {
    Picture p = Decode(n);
    ASSERT_GT(p.width, 0) << n;
    int bad = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        uint8_t a = p.at(x, y)[3];
        bool black = p.black(x, y);
        if (!((a == 0 && black) || (a == 255 && !black))) ++bad;
      }
    EXPECT_EQ(bad, 0) << n;
  }
}

// The panel is copied opaque and the end-fade sheet must show, so neither may hold the
// key colour anywhere.
TEST(InterfacePictures, PanelAndDarkSheetHaveNoBlack) {
  for (int n : {590, 4504}) {
    Picture p = Decode(n);
    ASSERT_GT(p.width, 0) << n;
    int black = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) black += p.black(x, y) ? 1 : 0;
    EXPECT_EQ(black, 0) << n;
  }
  Picture sheet = Decode(4504);
  const uint8_t* first = sheet.at(0, 0);
  EXPECT_LT(int(first[0]) + first[1] + first[2], 24) << "the sheet is near-black";
  for (int y = 0; y < sheet.height; y += 7)
    for (int x = 0; x < sheet.width; x += 7)
      ASSERT_EQ(std::vector<uint8_t>(sheet.at(x, y), sheet.at(x, y) + 3), std::vector<uint8_t>(first, first + 3));
}

TEST(InterfacePictures, RgbBarsAndSlicesAreNeverBlack) {
  for (int n : {851, 852, 853, 854, 855, 974, 975, 3026}) {
    Picture p = Decode(n);
    ASSERT_GT(p.width, 0) << n;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) ASSERT_FALSE(p.black(x, y)) << n << " at " << x << "," << y;
  }
  // The guard bars grow with the level: count the lit red pixels along the middle row.
  auto lit = [](int n) {
    Picture p = Decode(n);
    int count = 0;
    for (int x = 0; x < p.width; ++x) count += p.at(x, p.height / 2)[0] > 120 ? 1 : 0;
    return count;
  };
  EXPECT_EQ(lit(855), 0);
  EXPECT_LT(lit(851), lit(852));
  EXPECT_LT(lit(852), lit(853));
  EXPECT_LT(lit(853), lit(854));
}

// The halo is drawn over the icon, so its middle is clear out to the biggest icon.
TEST(InterfacePictures, HaloHasAClearMiddle) {
  Picture p = Decode(500);
  ASSERT_GT(p.width, 0);
  double cx = (p.width - 1) / 2.0, cy = (p.height - 1) / 2.0;
  int opaque = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      double dx = x - cx, dy = y - cy;
      if (dx * dx + dy * dy < 55.0 * 55.0 && p.at(x, y)[3] != 0) ++opaque;
    }
  EXPECT_EQ(opaque, 0);
}

// Tokens take part in pixel tests on their alpha: a solid core, clear corners.
TEST(InterfacePictures, TokensHaveASolidCoreAndClearCorners) {
  for (int n : {967, 968}) {
    Picture p = Decode(n);
    ASSERT_GT(p.width, 0) << n;
    for (int y = p.height / 4; y < p.height * 3 / 4; ++y)
      for (int x = p.width / 4; x < p.width * 3 / 4; ++x) ASSERT_EQ(p.at(x, y)[3], 255) << n;
    EXPECT_EQ(p.at(0, 0)[3], 0) << n;
    EXPECT_EQ(p.at(p.width - 1, p.height - 1)[3], 0) << n;
  }
}

// Turning pictures keep their corners empty, so nothing is cut off at any angle.
TEST(InterfacePictures, TurningPicturesKeepTheirCornersClear) {
  for (int n : {500, 501, 801, 802, 892, 898, 919, 967, 968}) {
    Picture p = Decode(n);
    ASSERT_GT(p.width, 0) << n;
    const int w = p.width, h = p.height, k = std::max(2, std::min(w, h) / 10);
    int corner = 0;
    for (int y = 0; y < k; ++y)
      for (int x = 0; x < k; ++x)
        for (auto [cx, cy] : {std::pair{x, y}, {w - 1 - x, y}, {x, h - 1 - y}, {w - 1 - x, h - 1 - y}})
          corner += p.at(cx, cy)[3] != 0 ? 1 : 0;
    EXPECT_EQ(corner, 0) << n;
  }
}

// The bats' first frame is their collision shape: a solid body in the middle, the wings
// reaching well out to both sides.
TEST(InterfacePictures, BatShapeIsSolidInTheMiddleAndWide) {
  Picture p = Decode(751);
  ASSERT_GT(p.width, 0);
  EXPECT_FALSE(p.black(p.width / 2, p.height / 2));
  int left = p.width, right = -1;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (!p.black(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  EXPECT_LT(left, p.width / 8);
  EXPECT_GT(right, p.width * 7 / 8);
}

}  // namespace
