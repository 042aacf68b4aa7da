// Small PNG pictures made in memory, and a headless platform with an open screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/harness.h"
#include "platform/platform.h"

namespace fixtures {

// Pixels as r + 256 g + 65536 b + 16777216 a.
constexpr uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
  // Each channel must fit in 0 to 255, since a larger value would spill into the next one. Rgba(9,
  // 8, 7) gives 0xFF070809: red in the low byte, the default alpha of 255 on top.
  return r | g << 8 | b << 16 | a << 24;
}

using harness::PngKind;

// Encodes w x h pixels with the platform's encoder.
inline std::vector<uint8_t> MakePng(int w, int h, const std::vector<uint32_t>& px,
                                    PngKind kind = PngKind::Rgba) {
  return harness::EncodePng(w, h, px, kind);
}

// Loads a picture given row by row as characters: '.' pure black, '#' white, others from
// `legend` (pairs of char and pixel).
inline std::vector<uint32_t> Picture(const std::vector<const char*>& rows,
                                     std::initializer_list<std::pair<char, uint32_t>> legend = {}) {
  std::vector<uint32_t> px;
  for (const char* r : rows) {
    // The width is not recorded, so rows should be equally long and match the w and h later passed
    // on with the pixels.
    for (const char* c = r; *c; ++c) {
      uint32_t p = *c == '#' ? Rgba(255, 255, 255) : Rgba(0, 0, 0);
      for (const auto& [k, v] : legend) {
        // The legend is applied last, so it can also redefine '.' and '#', and a later pair wins
        // over an earlier one. A character found nowhere is opaque black.
        if (k == *c) p = v;
      }
      px.push_back(p);
    }
  }
  return px;
}

inline int Load(int n, int w, int h, const std::vector<uint32_t>& px, int mode,
                PngKind kind = PngKind::Rgba) {
  std::vector<uint8_t> png = MakePng(w, h, px, kind);
  return LoadSpriteFromMemory(n, png.data(), png.size(), mode);
}

// A picture with colour, black, partial alpha and a hole, different for every seed.
inline std::vector<uint32_t> Pattern(int w, int h, uint32_t seed) {
  std::vector<uint32_t> px;
  uint32_t s = seed * 2654435761u + 1;
  for (int i = 0; i < w * h; ++i) {
    s = s * 1664525u + 1013904223u;
    const uint32_t kind = (s >> 28) % 4;
    // Few enough colours for a palette picture.
    const uint32_t r = (s >> 8) % 4 * 80, g = (s >> 12) % 4 * 80, b = (s >> 16) % 4 * 80;
    if (kind == 0) {
      px.push_back(Rgba(0, 0, 0, 255));
    } else if (kind == 1) {
      px.push_back(Rgba(r, g, 7, (s >> 4) % 2 * 128 + 64));
    } else {
      px.push_back(Rgba(r, g, b, 255));
    }
  }
  return px;
}

// Alpha stays 0, unlike Rgba, so the value compares directly with what At returns.
inline uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

constexpr uint32_t kWhite = 0xFFFFFF;

// A headless platform with the window and the 1024x768 screen open.
class Screen : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::Reset();
    harness::Configure({});
    StartPlatform(PLATFORM_BASE);
    StartPlatform(PLATFORM_MEDIA);
    OpenGameWindow(0, 0, 0, 1024, 768, u" test", WINDOW_STANDARD_CENTRED);
    // The screen is opened in the window's handle, so the window has to exist first.
    OpenScreenInWindow(GetNativeWindowHandle(0), 0, 0, 1024, 768, 1, 0, 0);
    ClearBackBuffer(int32_t(kWhite));
  }
  void TearDown() override { harness::Reset(); }

  static uint32_t At(int x, int y) { return harness::BackBufferPixel(x, y); }
  // Counts back-buffer pixels of the given colour inside a rectangle.
  static int Count(uint32_t colour, int x0 = 0, int y0 = 0, int x1 = 1024, int y1 = 768) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      // The right and bottom edges are excluded, so the defaults cover exactly the 1024x768
      // screen.
      for (int x = x0; x < x1; ++x) n += At(x, y) == colour;
    }
    return n;
  }
};

}  // namespace fixtures
