#include "platform/screen_sweep.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/platform.h"

namespace gfx {

namespace {

constexpr int kMaxLayers = 3;

struct Layer {
  std::shared_ptr<const Pixels> pic;
  uint32_t alpha;  // every pixel's effective alpha; 255 copies
};

struct PendingScreen {
  bool clear = false;  // the buffer is to be `colour`, then the layers
  uint32_t colour = 0;
  int rows = 0;
  int count = 0;
  std::array<Layer, kMaxLayers> layers;
};

PendingScreen pending;

// When a pass lays the same pictures as the pass before, only what was drawn over them
// since needs making again: the made pictures are kept, and the drawn-over stretch of
// every row noted.
struct Backdrop {
  bool valid = false;  // `px` holds the sweep of these layers, and the buffer holds it too
                       // wherever no row's noted stretch says otherwise
  uint32_t colour = 0;
  int rows = 0, count = -1;
  std::array<Layer, kMaxLayers> layers;
  std::vector<uint32_t> px;
  std::array<int, SCREEN_HEIGHT> dirtyFrom{}, dirtyTo{};  // per row: [from, to) drawn over
};

Backdrop backdrop;

void ForgetBackdrop() {
  backdrop.valid = false;
  backdrop.count = -1;  // matches no pass
  for (Layer& l : backdrop.layers) l.pic.reset();
  backdrop.px.clear();
  backdrop.px.shrink_to_fit();
}

bool SameLayers() {
  if (backdrop.colour != pending.colour || backdrop.count != pending.count) return false;
  if (pending.count > 0 && backdrop.rows != pending.rows) return false;
  for (int k = 0; k < pending.count; ++k) {
    const Layer &a = backdrop.layers[size_t(k)], &b = pending.layers[size_t(k)];
    if (a.pic != b.pic || a.alpha != b.alpha) return false;
  }
  return true;
}

void DropPendingScreen() {
  for (Layer& l : pending.layers) l.pic.reset();
  pending.clear = false;
  pending.count = 0;
}

// Each layer blends as BlendPixel does: channel = round((s a + v (255 - a)) / 255).
void SweepLayers(uint32_t* bb) {
  const int rows = pending.count > 0 ? pending.rows : 0;
  const size_t covered = size_t(rows) * SCREEN_WIDTH;
  if (rows > 0) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i rgbMask = _mm_set1_epi32(0x00FFFFFF);
    const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(int(pending.colour)), zero);
    __m128i a[kMaxLayers], na[kMaxLayers];
    const uint32_t* src[kMaxLayers];
    const int n = pending.count;
    for (int k = 0; k < n; ++k) {
      a[k] = _mm_set1_epi16(int16_t(pending.layers[size_t(k)].alpha));
      na[k] = _mm_set1_epi16(int16_t(255 - pending.layers[size_t(k)].alpha));
      src[k] = pending.layers[size_t(k)].pic->px.data();
    }
    for (size_t i = 0; i < covered; i += 4) {
      __m128i lo = colour, hi = colour;
      for (int k = 0; k < n; ++k) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src[k] + i));
        const __m128i sLo = _mm_unpacklo_epi8(sv, zero), sHi = _mm_unpackhi_epi8(sv, zero);
        lo = Div255x8(_mm_add_epi16(_mm_mullo_epi16(sLo, a[k]), _mm_mullo_epi16(lo, na[k])));
        hi = Div255x8(_mm_add_epi16(_mm_mullo_epi16(sHi, a[k]), _mm_mullo_epi16(hi, na[k])));
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(bb + i),
                       _mm_and_si128(_mm_packus_epi16(lo, hi), rgbMask));
    }
  }
  std::fill(bb + covered, bb + size_t(SCREEN_WIDTH) * SCREEN_HEIGHT, pending.colour);
}

}  // namespace

void PendClear(uint32_t colour) {
  DropPendingScreen();
  pending.clear = true;
  pending.colour = colour;
}

bool LayLater(const std::shared_ptr<const Pixels>& pic, int x, int y, int dw, int dh,
              double angle, Op op, uint32_t intensity) {
  if (!pending.clear || pending.count >= kMaxLayers || op == Op::Tint) return false;
  if (x != 0 || y != 0 || angle != 0.0 || !pic->opaque) return false;
  if (pic->w != SCREEN_WIDTH || dw != pic->w || dh != pic->h) return false;
  if (pic->h > SCREEN_HEIGHT || (pending.count > 0 && pic->h != pending.rows)) return false;
  // Opaque pixels: the effective alpha is the intensity itself.
  Layer& l = pending.layers[size_t(pending.count++)];
  l.alpha = op == Op::Copy ? 255u : intensity;
  l.pic = pic;
  pending.rows = dh;
  return true;
}

void NoteDrawnOver(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  if (!backdrop.valid) return;
  x0 = std::max<int64_t>(x0, 0), x1 = std::min<int64_t>(x1, SCREEN_WIDTH);
  y0 = std::max<int64_t>(y0, 0), y1 = std::min<int64_t>(y1, SCREEN_HEIGHT);
  for (int64_t y = y0; y < y1; ++y) {
    int& from = backdrop.dirtyFrom[size_t(y)];
    int& to = backdrop.dirtyTo[size_t(y)];
    if (from >= to) {
      from = int(x0), to = int(x1);
    } else {
      from = std::min(from, int(x0)), to = std::max(to, int(x1));
    }
  }
}

void Sweep(uint32_t* bb) {
  if (!pending.clear) return;
  if (bb == nullptr) {
    DropPendingScreen();
    return;
  }
  const bool same = SameLayers();
  if (same && backdrop.valid) {
    // Put back only what was drawn over.
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
      int& from = backdrop.dirtyFrom[size_t(y)];
      int& to = backdrop.dirtyTo[size_t(y)];
      if (from < to) {
        const size_t at = size_t(y) * SCREEN_WIDTH + size_t(from);
        std::memcpy(bb + at, backdrop.px.data() + at, size_t(to - from) * 4);
      }
      from = to = 0;
    }
  } else {
    SweepLayers(bb);
    // Kept from the second pass with the same layers on: a fade changes them every pass.
    if (same) {
      backdrop.px.assign(bb, bb + size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
      backdrop.dirtyFrom.fill(0);
      backdrop.dirtyTo.fill(0);
      backdrop.valid = true;
    } else {
      backdrop.colour = pending.colour;
      backdrop.rows = pending.rows;
      backdrop.count = pending.count;
      for (int k = 0; k < kMaxLayers; ++k) backdrop.layers[size_t(k)] = pending.layers[size_t(k)];
      backdrop.valid = false;
    }
  }
  DropPendingScreen();
}

void ForgetScreen() {
  DropPendingScreen();
  ForgetBackdrop();
}

}  // namespace gfx
