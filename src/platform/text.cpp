// Numbers and text: random draws, real-to-integer conversions and the UTF-16 text helpers.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>

#include "platform/text.h"
#include "platform/platform.h"

namespace {

std::mt19937_64 randomEngine;
// Engine() seeds on first use unless this is already true, so a fixed seed given beforehand is not
// overwritten.
bool randomSeeded = false;

std::mt19937_64& Engine() {
  if (!randomSeeded) {
    // Every run differs: mix the system's entropy with the clock in case random_device is weak.
    std::random_device device;
    // Each call to the device yields 32 bits, so two of them fill the 64-bit seed.
    uint64_t seed = (uint64_t(device()) << 32) ^ device();
    seed ^= uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    randomEngine.seed(seed);
    randomSeeded = true;
  }
  return randomEngine;
}

// Uniform in [0, range) without modulo bias; range >= 1.
uint64_t UniformBelow(uint64_t range) {
  std::mt19937_64& engine = Engine();
  // Reject the top partial block so every residue is equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  uint64_t draw;
  // The limit is a multiple of range: for range 10 it ends in ...610, and the six top values
  // ...610 to ...615 are drawn again. A retry takes another number from the engine, so one call
  // may advance it more than once.
  do {
    draw = engine();
  } while (draw >= limit);
  return draw % range;
}

constexpr double kInt32Top = 2147483648.0;  // 2^31

// Mend: a non-finite value (a percentage of a zero score) gives 0 and a finite one beyond
// the range saturates, where a bare conversion would give an undefined result.
int32_t SaturateToInt(double whole) {
  // This test must come first: NaN fails both comparisons below and would reach the cast.
  // Infinities also give 0 here instead of saturating.
  if (!std::isfinite(whole)) return 0;
  // 2^31 itself does not fit, hence >=, while -2^31 does, hence the strict < on the next line.
  if (whole >= kInt32Top) return INT32_MAX;
  if (whole < -kInt32Top) return INT32_MIN;
  return static_cast<int32_t>(whole);
}

// Gives -1 for a character that is no digit in this base, which ends the number in ParseInt: '2'
// is 2 in base 10 but -1 in base 2.
int DigitValue(char16_t c, int base) {
  int v;
  if (c >= u'0' && c <= u'9') {
    v = c - u'0';
  } else if (c >= u'a' && c <= u'f') {
    v = c - u'a' + 10;
  } else if (c >= u'A' && c <= u'F') {
    v = c - u'A' + 10;
  } else {
    return -1;
  }
  return v < base ? v : -1;
}

}  // namespace

void PlatformSeedRandom(uint64_t seed) {
  randomEngine.seed(seed);
  randomSeeded = true;
}

int32_t RandomBetween(int32_t min, int32_t max) {
  if (min > max) std::swap(min, max);
  // Both ends are included. The full int32 span makes 2^32, which would wrap to 0 in 32 bits and
  // make UniformBelow divide by zero.
  const uint64_t range = uint64_t(int64_t(max) - int64_t(min)) + 1;
  return int32_t(int64_t(min) + int64_t(UniformBelow(range)));
}

void ShuffleArray(uint8_t* table, int first, int last) {
  if (table == nullptr || first < 0 || first >= last) return;
  // Fisher-Yates from the top down. Both first and last are included, so the table needs at least
  // last + 1 bytes; j may equal i, which leaves that entry in place.
  for (int i = last; i > first; --i) {
    const int j = RandomBetween(first, i);
    std::swap(table[i], table[j]);
  }
}

double RaisePower(double base, double exponent) { return std::pow(base, exponent); }

int32_t TruncateToInt(double value) { return SaturateToInt(std::trunc(value)); }

int32_t RoundToInt(double value) {
  // nearbyint under the default mode rounds ties to even (396.5 -> 396).
  return SaturateToInt(std::nearbyint(value));
}

int32_t MakeRgb(int r, int g, int b) {
  // Red sits in the lowest byte: (1, 2, 3) gives 0x030201. Components are not masked, so a green
  // of 256 carries into blue.
  return int32_t(uint32_t(int64_t(r) + 256 * int64_t(g) + 65536 * int64_t(b)));
}

Text FormatInt(int64_t value) {
  // Work on the magnitude as unsigned so INT64_MIN has no overflow.
  uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
  char16_t digits[24];
  int n = 0;
  // Digits come out lowest first and are reversed below. The body runs at least once, so zero
  // gives "0".
  do {
    digits[n++] = char16_t(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  Text out;
  out.reserve(n + 1);
  if (value < 0) out.push_back(u'-');
  while (n > 0) out.push_back(digits[--n]);
  return out;
}

// Reads blanks, one sign, a base prefix, then digits up to the first character that is none:
// "-$1F" gives -31, "12ab" gives 12, and text without digits gives 0.
int64_t ParseInt(const Text& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  int base = 10;
  if (i < text.size() && text[i] == u'$') {
    base = 16;
    ++i;
  } else if (i < text.size() && text[i] == u'%') {
    base = 2;
    ++i;
  }
  // Unsigned accumulation: an overlong number wraps modulo 2^64 instead of overflowing.
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const int d = DigitValue(text[i], base);
    if (d < 0) break;
    value = value * uint64_t(base) + uint64_t(d);
  }
  if (negative) value = 0 - value;
  return int64_t(value);
}

// Positions count from 1: ("hello", 2, 3) gives "ell". A start below 1 moves to 1 without
// shortening the length.
Text MidText(const Text& text, int start, int length) {
  if (length <= 0) return {};
  if (start < 1) start = 1;
  // substr throws when its position lies past the end, so such a start is answered here; an
  // overlong length is simply cut.
  if (size_t(start) > text.size()) return {};
  return text.substr(size_t(start) - 1, size_t(length));
}

Text LeftText(const Text& text, int count) {
  if (count <= 0) return {};
  return text.substr(0, size_t(count));
}

Text RightText(const Text& text, int count) {
  if (count <= 0) return {};
  // Without this the subtraction below would wrap for a count above the size.
  if (size_t(count) >= text.size()) return text;
  return text.substr(text.size() - size_t(count));
}

int TextLength(const Text& text) { return text.size() > size_t(INT32_MAX) ? INT32_MAX : int(text.size()); }

Text SpacesText(int count) {
  if (count <= 0) return {};
  return Text(size_t(count), u' ');
}

// Only the low 16 bits are kept, so 0x10041 gives "A"; code 0 gives a one-unit text, not an empty
// one.
Text CharText(int code) { return Text(1, char16_t(uint32_t(code) & 0xFFFFu)); }

int FirstCharCode(const Text& text) { return text.empty() ? 0 : int(text[0]); }

bool TextEquals(const Text& a, const Text& b) { return a == b; }

std::string Utf16ToUtf8(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The low
      // half is then skipped.
      c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (c < 0x800) {
      // The lead byte holds the top bits and each following byte six more: U+00E9 becomes C3 A9.
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(char(0xE0 | (c >> 12)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      out.push_back(char(0xF0 | (c >> 18)));
      out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}
