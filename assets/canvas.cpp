/*
 * Wraps a cairo ARGB32 image: callers draw through cr() and then take the picture out in one of
 * three PNG forms. Each form starts from Rgba(), which undoes cairo's premultiplied alpha in a
 * fresh copy, so exporting leaves the drawing unchanged and can be repeated. The forms differ in
 * how they treat alpha before EncodePng. SelectFont stands apart and works on the context it is
 * given.
 */
#include "canvas.h"

#include <algorithm>

namespace gen {

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

std::vector<uint8_t> Canvas::Rgba() const {
  // Pending drawing must reach pixel memory before it is read directly.
  cairo_surface_flush(surface_);
  const uint8_t* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  std::vector<uint8_t> out(size_t(width_) * height_ * 4);
  for (int y = 0; y < height_; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < width_; ++x) {
      uint32_t p = row[x];
      uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      uint8_t* o = &out[(size_t(y) * width_ + x) * 4];
      if (a == 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
      } else {
        // Adding a / 2 rounds to nearest: r = 64 at a = 128 gives 16384 / 128 = 128.
        o[0] = uint8_t(std::min<uint32_t>(255, (r * 255 + a / 2) / a));
        o[1] = uint8_t(std::min<uint32_t>(255, (g * 255 + a / 2) / a));
        o[2] = uint8_t(std::min<uint32_t>(255, (b * 255 + a / 2) / a));
        o[3] = uint8_t(a);
      }
    }
  }
  return out;
}

std::vector<uint8_t> Canvas::PngAlpha() const {
  auto px = Rgba();
  // Fully transparent pixels are stored black, so a black-keyed reading agrees.
  for (size_t i = 0; i < px.size(); i += 4)
    if (px[i + 3] == 0) px[i] = px[i + 1] = px[i + 2] = 0;
  return EncodePng(px.data(), width_, height_, true);
}

std::vector<uint8_t> Canvas::PngKeyed() const {
  auto px = Rgba();
  for (size_t i = 0; i < px.size(); i += 4) {
    if (px[i + 3] < 128) {
      px[i] = px[i + 1] = px[i + 2] = px[i + 3] = 0;
    } else {
      // Opaque black moves to 1, 1, 1, since exact black means transparent here.
      if (px[i] == 0 && px[i + 1] == 0 && px[i + 2] == 0) px[i] = px[i + 1] = px[i + 2] = 1;
      px[i + 3] = 255;
    }
  }
  return EncodePng(px.data(), width_, height_, true);
}

std::vector<uint8_t> Canvas::PngRgb() const {
  auto px = Rgba();
  for (size_t i = 0; i < px.size(); i += 4) {
    uint32_t a = px[i + 3];
    // Premultiplies again: 128 at a = 128 gives 16511 / 255 = 64.
    for (int c = 0; c < 3; ++c) px[i + c] = uint8_t((px[i + c] * a + 127) / 255);
  }
  return EncodePng(px.data(), width_, height_, false);
}

void SelectFont(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

}  // namespace gen
