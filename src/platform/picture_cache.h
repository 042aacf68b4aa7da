// The decode cache: pictures decoded on first use, or ahead of it on worker threads for the
// pictures the game says it will draw soon. Those are kept; of the rest, the least recently
// used go first once the cache holds more than its limit besides. Called from the game
// thread only; the workers see nothing but picture bytes that outlive them and their own
// job. Internal to the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/pictures.h"

namespace gfx {

class WantedList;

// Where a sprite's picture comes from: PNG bytes (kept by pointer when they outlive the
// sprite, else copied) or a painted picture held here. Its id names it in the cache; what
// was decoded from it goes with it.
struct Source {
  Source();
  ~Source();
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;
  uint64_t id;
  const uint8_t* png = nullptr;
  size_t pngSize = 0;
  std::vector<uint8_t> ownedPng;
  bool painted = false;
  std::vector<uint32_t> paint;  // painted pictures, before the mode rule
  int w = 0, h = 0;
  bool hasAlpha = false;
  bool failed = false;   // the picture data turned out to be damaged
  bool lasting = false;  // the PNG bytes outlive every sprite: workers may read them

 private:
  friend class WantedList;
  mutable uint64_t wantedIn = 0;  // the wanted list that last named it, kept by that list
};

// Null when the picture is damaged (the source is then marked failed).
std::shared_ptr<const Pixels> GetPixels(Source& src, bool useAlpha);
std::shared_ptr<const Mask> GetMask(Source& src, bool useAlpha);
// The copy shown at dw x dh, made from `pixels` when given (else the cache's); with
// `withMask` the mask is made too while the picture is at hand.
std::shared_ptr<const Shown> GetShown(Source& src, bool useAlpha, int dw, int dh,
                                      const std::shared_ptr<const Pixels>& pixels, bool withMask);

// Drops whatever was decoded from the source (a painted picture changed).
void ForgetDecoded(const Source& src);

// A picture the coming passes will draw: itself (shownW 0), or its copy shown at
// shownW x shownH, with its mask when `mask`.
struct Want {
  const Source* src;
  bool useAlpha;
  int shownW, shownH;
  bool mask;
};
// Replaces the last list: its pictures are decoded ahead in this order and kept; work for
// pictures left out of it is dropped unless under way. A source whose bytes do not last is
// left out: a worker could read them after they are gone.
void DecodeAhead(const std::vector<Want>& wants);
// Takes what the workers finished into the cache (at every clear of the back buffer).
void TakeFinishedPictures();

// Stops the workers and empties the cache.
void ReleasePictures();
void SetCacheLimit(size_t bytes);  // 0: the default
size_t CacheBytes();

}  // namespace gfx
