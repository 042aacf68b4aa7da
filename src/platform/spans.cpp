#include "platform/spans.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/platform.h"

namespace gfx {

namespace {

constexpr int kMaxTableSide = 16384;

inline uint32_t Div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }  // round(x / 255)

inline uint32_t BlendPixel(uint32_t src, uint32_t dst, uint32_t a) {
  const uint32_t na = 255 - a;
  const uint32_t r = Div255((src & 255) * a + (dst & 255) * na);
  const uint32_t g = Div255(((src >> 8) & 255) * a + ((dst >> 8) & 255) * na);
  const uint32_t b = Div255(((src >> 16) & 255) * a + ((dst >> 16) & 255) * na);
  return r | g << 8 | b << 16;
}

// Effective alpha of a pixel: its alpha times intensity / 255, rounded.
inline uint32_t EffectiveAlpha(const DrawParams& p, uint32_t s) {
  return Div255((s >> 24) * p.intensity);
}

// Alpha 0 leaves the pixel as it was and alpha 255 replaces it, as BlendPixel would.
inline void PutPixel(const DrawParams& p, uint32_t s, uint32_t* d) {
  if (p.op == Op::Copy) {
    *d = s & 0xFFFFFFu;
    return;
  }
  if ((s >> 24) == 0) return;
  const uint32_t a = EffectiveAlpha(p, s);
  if (a == 0) return;
  const uint32_t colour = p.op == Op::Tint ? p.tint : s;
  *d = a == 255 ? colour & 0xFFFFFFu : BlendPixel(colour, *d, a);
}

// Two pixels widened to 16-bit lanes: the same arithmetic as BlendPixel, bit for bit.
inline __m128i Blend2(__m128i s16, __m128i d16, __m128i alpha16, __m128i intensity) {
  const __m128i a = Div255x8(_mm_mullo_epi16(alpha16, intensity));
  const __m128i na = _mm_sub_epi16(_mm_set1_epi16(255), a);
  return Div255x8(_mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, na)));
}

// Each pixel's alpha copied to its four 16-bit lanes.
inline __m128i SpreadAlpha(__m128i s16) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
}

}  // namespace

void DrawSpan(const DrawParams& p, const uint32_t* src, int count, uint32_t* dst) {
  const __m128i rgbMask = _mm_set1_epi32(0x00FFFFFF);
  const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
  int i = 0;
  if (p.op == Op::Copy) {
    for (; i + 4 <= count; i += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(v, rgbMask));
    }
    for (; i < count; ++i) PutPixel(p, src[i], dst + i);
    return;
  }
  const __m128i zero = _mm_setzero_si128();
  const __m128i intensity = _mm_set1_epi16(int16_t(p.intensity));
  const __m128i tint = _mm_set1_epi32(int(p.tint));
  const bool full = p.intensity == 255;
  // Four pixels at a time; each pixel's result depends on that pixel alone.
  const auto four = [&](const uint32_t* from, uint32_t* to) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i alpha = _mm_and_si128(s, alphaMask);
    // Wholly transparent: nothing to do. Wholly opaque at full intensity: a plain copy.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) return;
    const __m128i colour = p.op == Op::Tint ? tint : s;
    if (full && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_and_si128(colour, rgbMask));
      return;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
    const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    const __m128i cLo = _mm_unpacklo_epi8(colour, zero), cHi = _mm_unpackhi_epi8(colour, zero);
    const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
    const __m128i lo = Blend2(cLo, dLo, SpreadAlpha(sLo), intensity);
    const __m128i hi = Blend2(cHi, dHi, SpreadAlpha(sHi), intensity);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                     _mm_and_si128(_mm_packus_epi16(lo, hi), rgbMask));
  };
  for (; i + 4 <= count; i += 4) four(src + i, dst + i);
  if (i < count) {
    // The last one to three pixels, padded with transparent ones that change nothing.
    const int n = count - i;
    uint32_t s4[4] = {0, 0, 0, 0}, d4[4] = {0, 0, 0, 0};
    std::memcpy(s4, src + i, size_t(n) * 4);
    std::memcpy(d4, dst + i, size_t(n) * 4);
    four(s4, d4);
    std::memcpy(dst + i, d4, size_t(n) * 4);
  }
}

void DrawUnrotated(const DrawParams& p, const Pixels& pic, int x, int y, int dw, int dh,
                   uint32_t* bb) {
  const int x0 = std::max(x, 0), x1 = int(std::min<int64_t>(int64_t(x) + dw, SCREEN_WIDTH));
  const int y0 = std::max(y, 0), y1 = int(std::min<int64_t>(int64_t(y) + dh, SCREEN_HEIGHT));
  if (x0 >= x1 || y0 >= y1) return;
  const int count = x1 - x0;
  const bool sameWidth = dw == pic.w;
  static std::vector<int> cols;
  static std::vector<uint32_t> gathered;
  if (!sameWidth) {
    cols.resize(size_t(count));
    gathered.resize(size_t(count));
    for (int i = 0; i < count; ++i) cols[size_t(i)] = StoredIndex(int64_t(x0 + i) - x, pic.w, dw);
  }
  int lastRow = -1;
  for (int yy = y0; yy < y1; ++yy) {
    const int sy = StoredIndex(int64_t(yy) - y, pic.h, dh);
    const uint32_t* srcRow = pic.px.data() + size_t(sy) * size_t(pic.w);
    uint32_t* dst = bb + size_t(yy) * SCREEN_WIDTH + size_t(x0);
    if (sameWidth) {
      DrawSpan(p, srcRow + (x0 - x), count, dst);
    } else {
      // Scaled: pick the row's stored pixels first (once per stored row), then one span.
      if (sy != lastRow) {
        for (int i = 0; i < count; ++i) gathered[size_t(i)] = srcRow[cols[size_t(i)]];
        lastRow = sy;
      }
      DrawSpan(p, gathered.data(), count, dst);
    }
  }
}

// Turned draw: every screen pixel whose centre, turned back about the rectangle's centre,
// falls inside the displayed rectangle shows the nearest stored pixel. Fixed point with 16
// fractional bits, so every machine gives the same picture.
void DrawRotated(const DrawParams& p, const Pixels& pic, int x, int y, int dw, int dh,
                 double angle, uint32_t* bb) {
  int64_t c, s;
  if (angle == 90.0 || angle == -270.0) {
    c = 0, s = 65536;
  } else if (angle == 180.0 || angle == -180.0) {
    c = -65536, s = 0;
  } else if (angle == 270.0 || angle == -90.0) {
    c = 0, s = -65536;
  } else {
    const double rad = angle * (3.14159265358979323846 / 180.0);
    c = std::llround(std::cos(rad) * 65536.0);
    s = std::llround(std::sin(rad) * 65536.0);
  }
  // Doubled centre keeps half pixels integral.
  const int64_t cx2 = 2 * int64_t(x) + dw, cy2 = 2 * int64_t(y) + dh;
  const double hw = (std::fabs(double(dw) * double(c)) + std::fabs(double(dh) * double(s))) /
                    (2.0 * 65536.0);
  const double hh = (std::fabs(double(dw) * double(s)) + std::fabs(double(dh) * double(c))) /
                    (2.0 * 65536.0);
  const double cx = double(cx2) / 2.0, cy = double(cy2) / 2.0;
  const int64_t bx0 = std::max<int64_t>(0, int64_t(std::floor(cx - hw)) - 1);
  const int64_t bx1 = std::min<int64_t>(SCREEN_WIDTH, int64_t(std::ceil(cx + hw)) + 1);
  const int64_t by0 = std::max<int64_t>(0, int64_t(std::floor(cy - hh)) - 1);
  const int64_t by1 = std::min<int64_t>(SCREEN_HEIGHT, int64_t(std::ceil(cy + hh)) + 1);
  if (bx0 >= bx1 || by0 >= by1) return;
  const int64_t limX = int64_t(dw) << 17, limY = int64_t(dh) << 17;
  // Stored column and row of every displayed one, so the loop below divides nothing.
  // A display size can be anything the game asks for; past any screen's reach the tables
  // would cost more than they save, and those sizes keep dividing.
  const bool tables = dw <= kMaxTableSide && dh <= kMaxTableSide;
  static std::vector<int> colOf, rowOf;
  if (tables) {
    colOf.resize(size_t(dw));
    rowOf.resize(size_t(dh));
    for (int i = 0; i < dw; ++i) colOf[size_t(i)] = StoredIndex(i, pic.w, dw);
    for (int i = 0; i < dh; ++i) rowOf[size_t(i)] = StoredIndex(i, pic.h, dh) * pic.w;
  }
  const uint32_t* px = pic.px.data();
  for (int64_t py = by0; py < by1; ++py) {
    const int64_t ex = 2 * bx0 + 1 - cx2, ey = 2 * py + 1 - cy2;
    // Local coordinates times 2^17, measured from the rectangle's top-left corner.
    int64_t lx = ex * c + ey * s + (int64_t(dw) << 16);
    int64_t ly = -ex * s + ey * c + (int64_t(dh) << 16);
    uint32_t* dst = bb + size_t(py) * SCREEN_WIDTH;
    for (int64_t column = bx0; column < bx1; ++column, lx += 2 * c, ly -= 2 * s) {
      if (lx < 0 || ly < 0 || lx >= limX || ly >= limY) continue;
      const size_t row = tables ? size_t(rowOf[size_t(ly >> 17)])
                                : size_t(StoredIndex(ly >> 17, pic.h, dh)) * size_t(pic.w);
      const size_t col = tables ? size_t(colOf[size_t(lx >> 17)])
                                : size_t(StoredIndex(lx >> 17, pic.w, dw));
      PutPixel(p, px[row + col], dst + column);
    }
  }
}

// Only each row's visible pixels: the rest would leave the buffer as it is.
void DrawShown(const DrawParams& p, const Shown& sh, int x, int y, uint32_t* bb) {
  const int64_t x0 = std::max(x, 0), x1 = std::min<int64_t>(int64_t(x) + sh.w, SCREEN_WIDTH);
  const int y0 = std::max(y, 0), y1 = int(std::min<int64_t>(int64_t(y) + sh.h, SCREEN_HEIGHT));
  for (int yy = y0; yy < y1; ++yy) {
    const Shown::Row& row = sh.rows[size_t(yy - y)];
    const int64_t a = std::max<int64_t>(x0, int64_t(x) + row.first);
    const int64_t b = std::min<int64_t>(x1, int64_t(x) + row.end);
    if (a >= b) continue;
    DrawSpan(p, sh.px.data() + row.at + size_t(a - x - row.first), int(b - a),
             bb + size_t(yy) * SCREEN_WIDTH + size_t(a));
  }
}

}  // namespace gfx
