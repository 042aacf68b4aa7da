// Pictures drawn into the 1024 x 768 back buffer: plain copies, blends at an intensity and
// one-colour tints, unturned (from the stored pixels or a shown copy) or turned about their
// centre. Every path gives the same pixels as one pixel at a time. Internal to the platform.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "platform/pictures.h"

namespace gfx {

enum class Op { Copy, Blend, Tint };

struct DrawParams {
  Op op;
  uint32_t tint;       // Tint: the colour every pixel takes
  uint32_t intensity;  // 0..255: scales the picture's alpha
};

// x / 255 rounded, on eight 16-bit lanes (x <= 65025).
inline __m128i Div255x8(__m128i x) {
  const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// `count` pixels of one row.
void DrawSpan(const DrawParams& p, const uint32_t* src, int count, uint32_t* dst);

// (x, y): the displayed rectangle's top-left corner; dw x dh: its size. Clipped to the screen.
void DrawUnrotated(const DrawParams& p, const Pixels& pic, int x, int y, int dw, int dh,
                   uint32_t* bb);
void DrawRotated(const DrawParams& p, const Pixels& pic, int x, int y, int dw, int dh,
                 double angle, uint32_t* bb);
void DrawShown(const DrawParams& p, const Shown& sh, int x, int y, uint32_t* bb);

}  // namespace gfx
