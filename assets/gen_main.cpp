// Runs every registered section (in parallel), fills any picture the sections did not
// make with a plain stand-in of the right size, and writes the pack.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

#include "core/catalogue.h"
#include "gen.h"

namespace gen {

// A local static is built on first use, so sections can be registered during start-up whatever
// order the source files are initialised in.
std::vector<Section>& Sections() {
  static std::vector<Section> sections;
  return sections;
}

// Called from several section threads at once, hence the lock. A second entry with the same kind
// and number replaces the first, so if two sections made the same one, the later thread would win.
void Pack::Add(Kind kind, int number, std::vector<uint8_t> data) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& e : entries_) {
    if (e.kind == kind && e.number == number) {
      e.data = std::move(data);
      return;
    }
  }
  entries_.push_back({kind, number, std::move(data)});
}

bool Pack::Has(Kind kind, int number) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& e : entries_)
    if (e.kind == kind && e.number == number) return true;
  return false;
}

// Lowest byte first, whatever the machine's own byte order: 0x01020304 is written as 04 03 02 01.
static void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
static void Put64(std::vector<uint8_t>& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Layout: "QVPK", count, then per entry kind, number, offset, size; then the data.
bool Pack::Write(const std::string& path) {
  // Entries arrive in whatever order the threads finish; sorting makes the table's order
  // independent of that.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    return a.kind != b.kind ? a.kind < b.kind : a.number < b.number;
  });
  std::vector<uint8_t> head;
  head.insert(head.end(), {'Q', 'V', 'P', 'K'});
  Put32(head, uint32_t(entries_.size()));
  // Offsets count from the start of the file: 8 bytes of header plus 4 + 4 + 8 + 8 = 24 per entry,
  // so with two entries the first data begins at 56.
  uint64_t offset = 8 + entries_.size() * 24;
  for (auto& e : entries_) {
    Put32(head, e.kind);
    Put32(head, uint32_t(e.number));
    Put64(head, offset);
    Put64(head, e.data.size());
    offset += e.data.size();
  }
  // The pack is written beside the target and renamed only when complete, so a failed write leaves
  // an existing pack as it was.
  std::string tmp = path + ".tmp";
  std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(head.data()), std::streamsize(head.size()));
  for (auto& e : entries_) out.write(reinterpret_cast<const char*>(e.data.data()), std::streamsize(e.data.size()));
  out.close();
  // Checked after close, so that errors from the final flush are caught as well.
  if (!out) return false;
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

static void PngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
// Nothing to flush in memory, but a null callback would make libpng fall back to one that expects
// a FILE.
static void PngFlush(png_structp) {}

// The input is always four bytes per pixel; without alpha the fourth is dropped. An empty result
// means that libpng failed.
std::vector<uint8_t> EncodePng(const uint8_t* rgba, int width, int height, bool alpha) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back to this point.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, PngWrite, PngFlush);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
               alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 6);
  // Paeth and average filters make decoding slow; these three keep it quick.
  png_set_filter(png, 0, PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_UP);
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t(width) * 3);
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = rgba + size_t(y) * width * 4;
    if (alpha) {
      png_write_row(png, const_cast<png_bytep>(src));
    } else {
      for (int x = 0; x < width; ++x) std::memcpy(&row[size_t(x) * 3], src + x * 4, 3);
      png_write_row(png, row.data());
    }
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace gen

// A plain stand-in for a picture no section has drawn yet: a dim frame, never pure black
// where it should show.
static std::vector<uint8_t> StandIn(int w, int h, bool alpha) {
  std::vector<uint8_t> px(size_t(w) * h * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(size_t(y) * w + x) * 4];
      bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      p[0] = edge ? 200 : 60;
      p[1] = edge ? 200 : 60;
      p[2] = edge ? 200 : 70;
      p[3] = 255;
    }
  return gen::EncodePng(px.data(), w, h, alpha);
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: quorvel-gen OUTPUT.pak\n");
    return 2;
  }
  gen::Pack pack;
  std::vector<std::thread> threads;
  for (auto& s : gen::Sections()) threads.emplace_back([&pack, s] { s.fn(pack); });
  // Must come before the loop below, or pictures still being drawn would be counted as absent.
  for (auto& t : threads) t.join();
  for (const SpriteSpec& s : SpriteCatalogue()) {
    if (s.copyOf != 0 || s.painted || s.pictureOf != 0) continue;
    if (!pack.Has(gen::KIND_PICTURE, s.number)) pack.AddPicture(s.number, StandIn(s.width, s.height, !s.rgb));
  }
  if (!pack.Write(argv[1])) {
    std::fprintf(stderr, "quorvel-gen: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
