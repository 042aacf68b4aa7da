// The sprite catalogue: for every sprite number its picture, load mode, copy rule and
// the display size set at load. The generator, the loader and the tests all read it.
// Pure data: no platform calls, so the generator compiles it too.
#pragma once

#include <span>

struct SpriteSpec {
  int number;
  const char* name;  // the SPR_ constant that names its family, or ""
  int width;         // stored size of the picture (0 for copies and painted sprites)
  int height;
  bool rgb;          // picture without alpha channel
  int mode;          // load mode (0, 4, 8, 12); for copies the copy's mode, -1 = the source's
  int copyOf;        // 0, or the number copied
  bool painted;      // made by CreateDigitSprites
  int pictureOf;     // 0, or the number whose picture this load shares (877 -> 802, 879 -> 874)
  int shownWidth;    // display size set at load; 0 = stored size
  int shownHeight;
  int group;         // load group 1..13 (0 for painted)
};

// Every sprite number in use, in ascending number order.
std::span<const SpriteSpec> SpriteCatalogue();
// The entry for a number, or nullptr.
const SpriteSpec* FindSprite(int number);
