/*
 * Reads PNG data from memory in two independent ways. ReadPngHeader walks the chunks by hand,
 * without libpng, and inflates nothing; DecodePng runs libpng over the bytes, pulled through
 * PngRead. Any libpng error, including those raised here with png_error, goes through PngFail back
 * to the setjmp in DecodePng, which frees the structs and returns false.
 */
#include "platform/png_decode.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace gfx {

namespace {

// Big-endian, as PNG stores its integers: bytes 0, 0, 1, 2 give 258.
uint32_t Be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

struct PngReader {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

void PngRead(png_structp png, png_bytep out, png_size_t len) {
  auto* r = static_cast<PngReader*>(png_get_io_ptr(png));
  // pos never passes size, so the subtraction cannot wrap; png_error does not return, so the copy
  // stays in bounds.
  if (len > r->size - r->pos) png_error(png, "truncated");
  std::memcpy(out, r->data + r->pos, len);
  r->pos += len;
}

// libpng requires an error handler that never returns, hence the jump.
void PngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarn(png_structp, png_const_charp) {}

}  // namespace

bool ReadPngHeader(const uint8_t* p, size_t n, int* w, int* h, bool* alpha) {
  static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  // 33 bytes are the signature (8) and the whole IHDR chunk: length and type (8), data (13),
  // checksum (4).
  if (p == nullptr || n < 33 || std::memcmp(p, kSignature, 8) != 0) return false;
  if (Be32(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0) return false;
  const uint32_t width = Be32(p + 16), height = Be32(p + 20);
  const int depth = p[24], type = p[25];
  if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
    return false;
  }
  bool depthOk = false;
  switch (type) {
    case 0: depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16; break;
    case 3: depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8; break;
    case 2: case 4: case 6: depthOk = depth == 8 || depth == 16; break;
    default: break;
  }
  if (!depthOk) return false;
  // Bit 4 is set in types 4 and 6, the two that store alpha.
  bool hasAlpha = (type & 4) != 0;
  size_t pos = 33;
  while (pos + 8 <= n) {
    const uint32_t len = Be32(p + pos);
    const uint8_t* kind = p + pos + 4;
    // tRNS must come before the pixel data, so the search can end at the first IDAT.
    if (std::memcmp(kind, "IDAT", 4) == 0 || std::memcmp(kind, "IEND", 4) == 0) break;
    if (std::memcmp(kind, "tRNS", 4) == 0) hasAlpha = true;
    if (len > n - pos - 8) break;
    // Length, type and checksum add 12 bytes to the data: a 256-byte chunk at 33 puts the next at
    // 301.
    pos += size_t(len) + 12;
  }
  *w = int(width);
  *h = int(height);
  *alpha = hasAlpha;
  return true;
}

bool DecodePng(const uint8_t* data, size_t size, int w, int h, std::vector<uint32_t>* out) {
  PngReader reader{data, size, 0};
  std::vector<png_bytep> rows;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngWarn);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, PngRead);
  // Our pictures are part of the program: skip the checksums, which cost a tenth of the
  // decode. Damaged data still fails safely inside zlib and libpng.
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
  png_read_info(png, info);
  // Checked before the buffer is sized from w and h.
  if (int(png_get_image_width(png, info)) != w || int(png_get_image_height(png, info)) != h) {
    png_error(png, "size");
  }
  const int type = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (trns) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Without stored alpha or tRNS, a fourth byte of 255 makes each pixel opaque and four bytes
  // wide.
  if ((type & PNG_COLOR_MASK_ALPHA) == 0 && !trns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Applies the transforms above to info, so that the row size checked next is the converted one.
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "layout");
  out->resize(size_t(w) * size_t(h));
  rows.resize(size_t(h));
  for (int y = 0; y < h; ++y) {
    // libpng writes straight into out, so a failure midway leaves it resized and partly filled.
    rows[size_t(y)] = reinterpret_cast<png_bytep>(out->data() + size_t(y) * size_t(w));
  }
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace gfx
