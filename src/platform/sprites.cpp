// Sprites: numbered pictures with a load mode, a display size and an angle, drawn by our own
// code into the back buffer, and the two collision tests.
//
// A load reads only the PNG header; pixels are decoded on the first draw or collision test,
// or ahead of it for the sprites the game says it will draw soon (picture_cache.h). The
// title screen makes all its sprites at every entry, and decoding them all would cost
// seconds and most of a gigabyte. Every observable result (sizes, pixels, masks,
// collisions) is the same as if the picture were decoded at load.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/harness_state.h"
#include "platform/lasting.h"
#include "platform/picture_cache.h"
#include "platform/platform.h"
#include "platform/png_decode.h"
#include "platform/screen_sweep.h"
#include "platform/sprites.h"
#include "platform/spans.h"
#include "platform/window.h"

static_assert(std::endian::native == std::endian::little, "pixels are packed for little-endian");

using gfx::DrawParams;
using gfx::Mask;
using gfx::Op;
using gfx::Pixels;
using gfx::Shown;
using gfx::Source;

namespace {

bool eagerDecode = false;
bool decodeAhead = true;

// Sources of pictures in lasting bytes, by where they start.
std::unordered_map<const uint8_t*, std::shared_ptr<Source>> lastingSources;

// ---- sprite table -----------------------------------------------------------------

struct Sprite {
  bool used = false;
  std::shared_ptr<Source> src;
  int mode = 0;
  int dispW = 0, dispH = 0;
  double angle = 0.0;
  // Eager decoding keeps the picture decoded for the sprite's life.
  std::shared_ptr<const Pixels> pinned;
  std::shared_ptr<const Mask> pinnedMask;

  bool UseAlpha() const { return (mode & SPRITE_ALPHA) != 0 && src->hasAlpha; }
  bool HasMask() const { return (mode & SPRITE_PIXEL_MASK) != 0; }
};

std::vector<Sprite> sprites(size_t(MAX_SPRITE) + 1);
int paintTarget = 0;
std::shared_ptr<Source> paintSource;

Sprite* Used(int n) {
  if (n < 1 || n > MAX_SPRITE) return nullptr;
  Sprite& s = sprites[size_t(n)];
  if (!s.used || s.src->failed) return nullptr;
  return &s;
}

void Free(int n) {
  if (n < 1 || n > MAX_SPRITE) return;
  sprites[size_t(n)] = Sprite{};
  if (n == paintTarget) {
    paintTarget = 0;
    paintSource.reset();
  }
}

std::shared_ptr<const Pixels> PixelsOf(Sprite& s) {
  if (s.pinned) return s.pinned;
  return gfx::GetPixels(*s.src, s.UseAlpha());
}

// Drawn unturned at a smaller display size, a sprite is drawn from a copy at that size.
bool DrawsShown(const Sprite& s) {
  return s.angle == 0.0 && s.dispW <= s.src->w && s.dispH <= s.src->h &&
         (s.dispW != s.src->w || s.dispH != s.src->h) && s.dispW > 0 && s.dispH > 0;
}

std::shared_ptr<const Shown> ShownOf(Sprite& s) {
  return gfx::GetShown(*s.src, s.UseAlpha(), s.dispW, s.dispH, s.pinned,
                       s.HasMask() && !s.pinnedMask);
}

std::shared_ptr<const Mask> MaskOf(Sprite& s) {
  if (!s.HasMask()) return nullptr;
  if (s.pinnedMask) return s.pinnedMask;
  return gfx::GetMask(*s.src, s.UseAlpha());
}

void Pin(Sprite& s) {
  s.pinned = gfx::GetPixels(*s.src, s.UseAlpha());
  if (s.HasMask()) s.pinnedMask = gfx::GetMask(*s.src, s.UseAlpha());
}

// Makes sprite n from a source. Eager decoding decodes now, and a damaged picture leaves
// the number empty, as a decode at load would.
void Create(int n, std::shared_ptr<Source> src, int mode) {
  Free(n);
  Sprite& s = sprites[size_t(n)];
  s.used = true;
  s.src = std::move(src);
  s.mode = mode;
  s.dispW = s.src->w;
  s.dispH = s.src->h;
  if (eagerDecode) {
    Pin(s);
    if (!s.pinned) Free(n);
  }
}

void Draw(int n, int x, int y, int intensity, int32_t rgb, Op op) {
  Sprite* s = Used(n);
  if (gfx::BackBufferAsIs() == nullptr || s == nullptr) return;
  const int dw = s->dispW, dh = s->dispH;
  if (dw <= 0 || dh <= 0) return;
  // A draw whose unrotated rectangle misses the screen does nothing, even when turned.
  if (x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT || int64_t(x) + dw <= 0 || int64_t(y) + dh <= 0) {
    return;
  }
  intensity = std::clamp(intensity, 0, 255);
  if (op != Op::Copy && intensity == 0) return;
  if (gfx::SkipPixels()) return;
  DrawParams p;
  p.op = op;
  p.tint = uint32_t(rgb) & 0xFFFFFFu;
  p.intensity = uint32_t(intensity);
  if (op != Op::Copy && DrawsShown(*s)) {
    std::shared_ptr<const Shown> shown = ShownOf(*s);
    if (shown) {
      uint32_t* bb = gfx::BackBuffer();
      gfx::NoteDrawnOver(x, y, int64_t(x) + dw, int64_t(y) + dh);
      gfx::DrawShown(p, *shown, x, y, bb);
    }
    return;
  }
  std::shared_ptr<const Pixels> pic = PixelsOf(*s);
  if (!pic) return;
  if (gfx::LayLater(pic, x, y, dw, dh, s->angle, op, p.intensity)) return;
  uint32_t* bb = gfx::BackBuffer();
  if (s->angle == 0.0) {
    gfx::NoteDrawnOver(x, y, int64_t(x) + dw, int64_t(y) + dh);
    gfx::DrawUnrotated(p, *pic, x, y, dw, dh, bb);
  } else {
    // Turned, the picture stays within the circle round its rectangle.
    const int64_t reach = (int64_t(dw) + dh) / 2 + 2;
    const int64_t cx = int64_t(x) + dw / 2, cy = int64_t(y) + dh / 2;
    gfx::NoteDrawnOver(cx - reach, cy - reach, cx + reach, cy + reach);
    gfx::DrawRotated(p, *pic, x, y, dw, dh, s->angle, bb);
  }
}

}  // namespace

// ---- internal hooks ---------------------------------------------------------------------

namespace gfx {

void ClearLater(uint32_t colour) {
  TakeFinishedPictures();
  PendClear(colour);
}

void SettleBackBuffer() { Sweep(BackBufferAsIs()); }

void FreeAllSprites() {
  ForgetScreen();
  for (int n = 1; n <= MAX_SPRITE; ++n) {
    if (sprites[size_t(n)].used) sprites[size_t(n)] = Sprite{};
  }
  paintTarget = 0;
  paintSource.reset();
}

void ReleaseSprites() {
  FreeAllSprites();
  lastingSources.clear();
  ReleasePictures();
}

void ResetSpriteSettings() {
  ReleaseSprites();
  SetCacheLimit(0);
  eagerDecode = false;
  decodeAhead = true;
  ForgetDeclaredLasting();
}

}  // namespace gfx

// ---- the operations ---------------------------------------------------------------

int LoadSpriteFromMemory(int sprite, const uint8_t* png, size_t size, int mode) {
  if (sprite < 1 || sprite > MAX_SPRITE) return 0;
  Free(sprite);
  int w = 0, h = 0;
  bool alpha = false;
  if (!gfx::ReadPngHeader(png, size, &w, &h, &alpha)) return 0;
  std::shared_ptr<Source> src;
  if (gfx::IsLasting(png, size)) {
    // The same bytes always make the same source, so decoded pictures outlive the
    // screen re-open at every title entry.
    std::shared_ptr<Source>& known = lastingSources[png];
    if (!known || known->pngSize != size) {
      known = std::make_shared<Source>();
      known->png = png;
      known->pngSize = size;
      known->lasting = true;
    }
    src = known;
  } else {
    src = std::make_shared<Source>();
    src->ownedPng.assign(png, png + size);
    src->png = src->ownedPng.data();
    src->pngSize = size;
  }
  src->w = w;
  src->h = h;
  src->hasAlpha = alpha;
  Create(sprite, std::move(src), mode);
  return Used(sprite) != nullptr ? 1 : 0;
}

void CloneSprite(int source, int target, int mode) {
  if (target < 1 || target > MAX_SPRITE) return;
  Sprite* s = Used(source);
  if (s == nullptr) {
    Free(target);
    return;
  }
  std::shared_ptr<Source> src = s->src;
  Create(target, std::move(src), mode);
}

void CloneSprite(int source, int target) {
  Sprite* s = Used(source);
  CloneSprite(source, target, s != nullptr ? s->mode : 0);
}

void CreateBlankSprite(int sprite, int width, int height) {
  if (sprite < 1 || sprite > MAX_SPRITE) return;
  Free(sprite);
  if (width <= 0 || height <= 0 || width > gfx::kMaxPictureSide || height > gfx::kMaxPictureSide) {
    return;
  }
  auto src = std::make_shared<Source>();
  src->painted = true;
  src->w = width;
  src->h = height;
  src->paint.assign(size_t(width) * size_t(height), gfx::kOpaque);  // black: transparent
  Create(sprite, std::move(src), 0);
}

void BeginSpritePainting(int sprite) {
  EndSpritePainting();
  Sprite* s = Used(sprite);
  if (s == nullptr || !s->src->painted) return;
  // Paint into a fresh source, so copies made earlier keep the picture they were made from.
  auto fresh = std::make_shared<Source>();
  fresh->painted = true;
  fresh->w = s->src->w;
  fresh->h = s->src->h;
  fresh->paint = s->src->paint;
  s->src = fresh;
  s->pinned.reset();
  s->pinnedMask.reset();
  paintTarget = sprite;
  paintSource = fresh;
}

void PaintPixel(int x, int y) {
  if (paintTarget == 0 || !paintSource) return;
  Source& src = *paintSource;
  if (x < 0 || y < 0 || x >= src.w || y >= src.h) return;
  src.paint[size_t(y) * size_t(src.w) + size_t(x)] = 0xFFFFFFFFu;
}

void EndSpritePainting() {
  if (paintTarget == 0) return;
  const int n = paintTarget;
  gfx::ForgetDecoded(*paintSource);  // anything decoded while painting is stale
  paintTarget = 0;
  paintSource.reset();
  Sprite* s = Used(n);
  if (s != nullptr && eagerDecode) Pin(*s);
}

void BlitSprite(int sprite, int x, int y) { Draw(sprite, x, y, 255, 0, Op::Copy); }

void BlitSpriteAlpha(int sprite, int x, int y, int intensity) {
  Draw(sprite, x, y, intensity, 0, Op::Blend);
}

void BlitSpriteTinted(int sprite, int x, int y, int intensity, int32_t rgb) {
  Draw(sprite, x, y, intensity, rgb, Op::Tint);
}

void ScaleSprite(int sprite, int width, int height) {
  Sprite* s = Used(sprite);
  if (s == nullptr) return;
  s->dispW = width;
  s->dispH = height;
}

void SetSpriteAngle(int sprite, double degrees, int mode) {
  Sprite* s = Used(sprite);
  if (s == nullptr) return;
  double a = mode == ANGLE_SET ? degrees : s->angle + degrees;
  // Some angles grow for as long as the game runs; reduce so precision is never lost.
  a = std::fmod(a, 360.0);
  if (!std::isfinite(a)) a = 0.0;
  if (a < 0.0) a += 360.0;
  if (a >= 360.0) a = 0.0;
  s->angle = a;
}

void PrepareSprites(const int* list, int count) {
  if (eagerDecode || !decodeAhead) return;
  std::vector<gfx::Want> wants;
  for (int i = 0; list != nullptr && i < count; ++i) {
    Sprite* s = Used(list[i]);
    if (s == nullptr || s->pinned || !s->src->lasting) continue;
    // Sprites drawn smaller than stored are made ready as drawn, with their masks.
    const bool shown = DrawsShown(*s);
    wants.push_back({s->src.get(), s->UseAlpha(), shown ? s->dispW : 0, shown ? s->dispH : 0,
                     shown && s->HasMask()});
  }
  gfx::DecodeAhead(wants);
}

int MeasureSpriteWidth(int sprite) {
  Sprite* s = Used(sprite);
  return s != nullptr ? s->dispW : 0;
}

namespace {

struct IndexRun {
  int a, b;  // stored indices in the two sprites
};

// First displayed coordinate, relative to the sprite, that shows stored index i + 1.
int64_t NextStep(int64_t i, int stored, int displayed) {
  return ((i + 1) * displayed + stored - 1) / stored;
}

// The runs of screen coordinates [from, to) over which both stored indices stay the same.
std::vector<IndexRun> IndexRuns(int64_t from, int64_t to, int64_t originA, int storedA,
                                int displayedA, int64_t originB, int storedB, int displayedB) {
  std::vector<IndexRun> runs;
  int64_t c = from;
  while (c < to) {
    const int64_t ia = (c - originA) * storedA / displayedA;
    const int64_t ib = (c - originB) * storedB / displayedB;
    runs.push_back({int(ia), int(ib)});
    const int64_t nextA = originA + NextStep(ia, storedA, displayedA);
    const int64_t nextB = originB + NextStep(ib, storedB, displayedB);
    c = std::min(nextA, nextB);
  }
  return runs;
}

}  // namespace

int SpritesOverlap(int a, int xa, int ya, int b, int xb, int yb) {
  Sprite* sa = Used(a);
  Sprite* sb = Used(b);
  if (sa == nullptr || sb == nullptr) return 0;
  // Literal strict inequalities: a zero-size box strictly inside the other still counts.
  return int64_t(xb) < int64_t(xa) + sa->dispW && int64_t(xa) < int64_t(xb) + sb->dispW &&
         int64_t(ya) < int64_t(yb) + sb->dispH && int64_t(yb) < int64_t(ya) + sa->dispH;
}

int SpritesTouchPixels(int a, int xa, int ya, int b, int xb, int yb) {
  Sprite* sa = Used(a);
  Sprite* sb = Used(b);
  if (sa == nullptr || sb == nullptr || !sa->HasMask() || !sb->HasMask()) return 0;
  const int64_t left = std::max<int64_t>(xa, xb);
  const int64_t right = std::min<int64_t>(int64_t(xa) + sa->dispW, int64_t(xb) + sb->dispW);
  const int64_t top = std::max<int64_t>(ya, yb);
  const int64_t bottom = std::min<int64_t>(int64_t(ya) + sa->dispH, int64_t(yb) + sb->dispH);
  if (left >= right || top >= bottom) return 0;
  std::shared_ptr<const Mask> ma = MaskOf(*sa);
  std::shared_ptr<const Mask> mb = MaskOf(*sb);
  if (!ma || !mb) return 0;
  // Along each axis the pair of stored indices changes only where one of them steps, so
  // testing one screen line per run of equal pairs gives the same answer, and the work is
  // bounded by the stored sizes however large the displayed ones.
  const std::vector<IndexRun> cols =
      IndexRuns(left, right, xa, ma->w, sa->dispW, xb, mb->w, sb->dispW);
  const std::vector<IndexRun> rows =
      IndexRuns(top, bottom, ya, ma->h, sa->dispH, yb, mb->h, sb->dispH);
  for (const IndexRun& r : rows) {
    const uint8_t* rowA = ma->bits.data() + size_t(r.a) * ma->stride;
    const uint8_t* rowB = mb->bits.data() + size_t(r.b) * mb->stride;
    for (const IndexRun& c : cols) {
      if (ma->Solid(rowA, c.a) && mb->Solid(rowB, c.b)) return 1;
    }
  }
  return 0;
}

// ---- harness views -------------------------------------------------------------------

namespace harness {

std::vector<SpriteInfo> SpritesInUse() {
  std::vector<SpriteInfo> out;
  for (int n = 1; n <= MAX_SPRITE; ++n) {
    const Sprite* s = Used(n);
    if (s == nullptr) continue;
    out.push_back({n, s->src->w, s->src->h, s->dispW, s->dispH, s->mode, s->src->hasAlpha,
                   s->angle});
  }
  return out;
}

bool SpritePixels(int sprite, int* width, int* height, std::vector<uint32_t>* pixels) {
  Sprite* s = Used(sprite);
  if (s == nullptr) return false;
  std::shared_ptr<const Pixels> pic = PixelsOf(*s);
  if (!pic) return false;
  if (width != nullptr) *width = pic->w;
  if (height != nullptr) *height = pic->h;
  if (pixels != nullptr) *pixels = pic->px;
  return true;
}

void SetDecodeCacheLimit(size_t bytes) { gfx::SetCacheLimit(bytes); }

size_t DecodeCacheBytes() { return gfx::CacheBytes(); }

void SetEagerDecode(bool eager) { eagerDecode = eager; }

void SetDecodeAhead(bool on) { decodeAhead = on; }

void DeclareLastingBytes(const uint8_t* begin, size_t size) { gfx::DeclareLasting(begin, size); }

}  // namespace harness
