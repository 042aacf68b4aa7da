// Drawing helpers shared by the generator's sections: a cairo canvas with conversions to
// the PNG forms the game loads, and a seeded random source.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "gen.h"

namespace gen {

class Canvas {
 public:
  Canvas(int width, int height);  // transparent
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Straight (unpremultiplied) RGBA, row-major.
  std::vector<uint8_t> Rgba() const;
  // PNG with the alpha channel as drawn (for pictures loaded with alpha).
  std::vector<uint8_t> PngAlpha() const;
  // PNG for black-keyed pictures: coverage below half becomes exact black (transparent),
  // everything else fully opaque and never exact black. Saved with an alpha channel
  // that matches, so both readings agree.
  std::vector<uint8_t> PngKeyed() const;
  // PNG without alpha channel: the picture over black.
  std::vector<uint8_t> PngRgb() const;

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Deterministic random numbers (splitmix64); one per picture, seeded by its number.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * double(Next() >> 11) / 9007199254740992.0; }
  int Between(int lo, int hi) { return lo + int(Next() % uint64_t(hi - lo + 1)); }

 private:
  uint64_t state_;
};

// Sets the font for text: "DejaVu Sans" (bold when asked).
void SelectFont(cairo_t* cr, double size, bool bold = false);

}  // namespace gen
