// PNG pictures read from memory: the header alone, or every pixel as 8-bit RGBA.
// Internal to the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

// Larger sides are refused: no picture of ours comes near, and a damaged header could ask
// for gigabytes.
constexpr int kMaxPictureSide = 8192;

// Size and alpha from the header chunks alone. The picture has an alpha channel when its
// colour type carries alpha or a tRNS chunk turns into alpha when decoded.
bool ReadPngHeader(const uint8_t* p, size_t n, int* w, int* h, bool* alpha);

// Decodes to r | g << 8 | b << 16 | a << 24: palette and grey expanded, tRNS to alpha,
// 16-bit reduced, no gamma. False, and nothing to use, when the data is damaged or is not
// the w x h picture expected. Safe on any thread.
bool DecodePng(const uint8_t* data, size_t size, int w, int h, std::vector<uint32_t>* out);

}  // namespace gfx
