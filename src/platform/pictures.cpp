/*
 * Decodes PNG bytes into final pixels, then derives a collision mask or a row-trimmed display copy
 * from them. The alpha rule runs inside decoding, because both derived forms test the final alpha.
 * The only state kept between calls is the page size.
 */
#include "platform/pictures.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include "platform/lasting.h"
#include "platform/png_decode.h"

namespace gfx {

namespace {

// The program's own bytes are mapped from its file: the pages a picture was decoded from
// can be dropped and are read again from the file should they be needed once more.
void LetGoOfPages(const uint8_t* p, size_t n) {
  static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<uintptr_t>(p);
  // Anonymous memory must not get past here: its dropped pages would come back as zeros.
  if (page == 0 || !IsProgramBytes(p, n)) return;
  // Only pages wholly inside the picture: its neighbours may be in use.
  const uintptr_t first = (begin + page - 1) / page * page, last = (begin + n) / page * page;
  // With 4096-byte pages, 10000 bytes at address 5000 give 8192 to 12288, one page.
  if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

}  // namespace

void ApplyAlphaRule(Pixels* pic, bool useAlpha) {
  uint32_t all = kOpaque;
  if (useAlpha) {
    // The colour bits of all start at zero, so only alpha can change it; one alpha below 255
    // clears a bit for good.
    for (uint32_t p : pic->px) all &= p;
  } else {
    for (uint32_t& p : pic->px) {
      const uint32_t rgb = p & 0xFFFFFFu;
      p = rgb == 0 ? 0u : rgb | kOpaque;
      all &= p;
    }
  }
  pic->opaque = all == kOpaque;
}

std::shared_ptr<Pixels> DecodePicture(const uint8_t* png, size_t size, int w, int h,
                                      bool useAlpha) {
  auto pixels = std::make_shared<Pixels>();
  pixels->w = w;
  pixels->h = h;
  if (!DecodePng(png, size, w, h, &pixels->px)) return nullptr;
  ApplyAlphaRule(pixels.get(), useAlpha);
  LetGoOfPages(png, size);
  return pixels;
}

std::shared_ptr<Mask> BuildMask(const Pixels& pic) {
  auto mask = std::make_shared<Mask>();
  mask->w = pic.w;
  mask->h = pic.h;
  mask->stride = (size_t(pic.w) + 7) / 8;
  mask->bits.assign(mask->stride * size_t(pic.h), 0);
  for (int y = 0; y < pic.h; ++y) {
    const uint32_t* row = pic.px.data() + size_t(y) * size_t(pic.w);
    uint8_t* out = mask->bits.data() + size_t(y) * mask->stride;
    for (int x = 0; x < pic.w; ++x) {
      // Lowest bit first, as Mask::Solid reads it: x = 10 sets bit 2 of byte 1.
      if ((row[x] >> 24) == 255) out[x >> 3] = uint8_t(out[x >> 3] | 1 << (x & 7));
    }
  }
  return mask;
}

std::shared_ptr<Shown> MakeShown(const Pixels& pic, int dw, int dh) {
  auto shown = std::make_shared<Shown>();
  shown->w = dw;
  shown->h = dh;
  shown->rows.resize(size_t(dh));
  std::vector<int> cols(static_cast<size_t>(dw));
  for (int c = 0; c < dw; ++c) cols[size_t(c)] = StoredIndex(c, pic.w, dw);
  std::vector<uint32_t> line(static_cast<size_t>(dw));
  for (int r = 0; r < dh; ++r) {
    const uint32_t* src = pic.px.data() + size_t(StoredIndex(r, pic.h, dh)) * size_t(pic.w);
    int first = dw, end = 0;
    for (int c = 0; c < dw; ++c) {
      line[size_t(c)] = src[cols[size_t(c)]];
      if ((line[size_t(c)] >> 24) != 0) {
        first = std::min(first, c);
        end = c + 1;
      }
    }
    // A row with nothing visible still has first = dw and end = 0, a reversed range the insert
    // below must not get.
    if (first >= end) first = end = 0;
    // The offset is px's size before this row is appended. Alphas 0, 255, 0, 255, 0 give first 1
    // and end 4, so the transparent gap is stored too.
    shown->rows[size_t(r)] = {first, end, shown->px.size()};
    shown->px.insert(shown->px.end(), line.begin() + first, line.begin() + end);
  }
  shown->px.shrink_to_fit();
  return shown;
}

}  // namespace gfx
