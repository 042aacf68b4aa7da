// A picture's decoded forms: its final pixels under one alpha rule, its collision mask, and
// the copy drawn unturned at one smaller display size. Made on any thread; once made, never
// changed, so shared freely. Internal to the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace gfx {

constexpr uint32_t kOpaque = 0xFF000000u;

// Final pixels: r | g << 8 | b << 16 | a << 24.
struct Pixels {
  int w = 0, h = 0;
  bool opaque = false;  // every final alpha is 255
  std::vector<uint32_t> px;
  size_t Bytes() const { return px.size() * 4; }
};

// One bit per stored pixel, set where the final alpha is 255.
struct Mask {
  int w = 0, h = 0;
  size_t stride = 0;  // bytes a row
  std::vector<uint8_t> bits;
  bool Solid(const uint8_t* row, int x) const { return (row[x >> 3] >> (x & 7)) & 1; }
  size_t Bytes() const { return bits.size(); }
};

// A picture as drawn unturned at one display size: the stored pixel each displayed pixel
// shows, kept only from the first to the last visible pixel of each row.
struct Shown {
  int w = 0, h = 0;
  std::vector<uint32_t> px;  // the rows' visible stretches, one after another
  struct Row {
    int first, end;  // displayed columns [first, end); empty when first == end
    size_t at;       // where in px the stretch starts
  };
  std::vector<Row> rows;
  size_t Bytes() const { return px.size() * 4 + rows.size() * sizeof(Row); }
};

// Displayed coordinate c of a size-d axis shows stored pixel floor(c * stored / d).
inline int StoredIndex(int64_t c, int stored, int displayed) {
  return int(c * stored / displayed);
}

// The load-mode rule: with the picture's alpha in use it blends; otherwise exact black is
// transparent and every other pixel fully opaque, whatever its stored alpha.
void ApplyAlphaRule(Pixels* pic, bool useAlpha);

// Decoded PNG bytes under one alpha rule; null when the data is damaged.
std::shared_ptr<Pixels> DecodePicture(const uint8_t* png, size_t size, int w, int h,
                                      bool useAlpha);

std::shared_ptr<Mask> BuildMask(const Pixels& pic);
std::shared_ptr<Shown> MakeShown(const Pixels& pic, int dw, int dh);

}  // namespace gfx
