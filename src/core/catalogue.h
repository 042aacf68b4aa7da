// The sprite catalogue: for every sprite number its picture, load mode, copy rule and
// the display size set at load. The generator, the loader and the tests all read it.
// Pure data: no platform calls, so the generator compiles it too.
#pragma once

#include <span>

struct SpriteSpec {
  int number;
  const char* name;  // the SPR_ constant that names its family, or ""
  int width;         // stored size of the picture or of the painted sprite (0 for copies)
  int height;
  bool rgb;          // picture without alpha channel
  int mode;          // load mode (0, 4, 8, 12); for copies the copy's mode, -1 = the source's
  int copyOf;        // 0, or the number copied
  bool painted;      // made by CreateDigitSprites
  int pictureOf;     // 0, or the number whose picture this load shares (877 -> 802, 879 -> 874)
  int shownWidth;    // display size set at load; 0 = stored size
  int shownHeight;
  int group;         // load group 1..13 that makes the sprite (0 for painted)
  int sizeGroup;     // load group that sets the display size (0 when none is set)
};

// Every sprite number in use, in ascending number order.
std::span<const SpriteSpec> SpriteCatalogue();
// The entry for a number, or nullptr.
const SpriteSpec* FindSprite(int number);

// The making of the sprite set, step by step: each step covers the numbers first..last
// in ascending order. kMake loads or copies each number by its entry, kSize sets each
// number's display size, kMakeSized does both for one number before the next.
enum class LoadAction { kMake, kSize, kMakeSized };
struct LoadStep {
  int group;
  LoadAction action;
  int first;
  int last;
};
std::span<const LoadStep> SpriteLoadOrder();

// The painted glyphs: digits 0-9 (2000-2009) then plus (2020) and minus (2021). Each row
// is a 6-bit mask, 0x20 the leftmost pixel; a set bit is painted white.
struct GlyphSpec {
  int number;
  int width;
  int height;
  unsigned char rows[11];
};
std::span<const GlyphSpec> PaintedGlyphs();
